// The colours dialog as the user meets it: Settings > Color on a running
// program, the grids worked from the keyboard, the sample, the view and the
// profile afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/pm/help/help_log.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"
#include "tests/prefs/program_session.h"
#include "tests/support/program/program_run.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;
using automation::User;

namespace {

// Works the dialog through a simulated user and compares the places where a colour can stand: the
// sample, the details view and the profile. The steps given to run() copy what they see into
// locals, and the checks follow once the program has ended and saved. Cells count from 1 and carry
// the colour index (row - 1) * 8 + column - 1, so red, index 2, is row 1, column 3.
struct Cell {
    USHORT row;
    USHORT column;
    bool operator==(const Cell&) const = default;
};

struct Colours {
    LONG fore;
    LONG back;
    bool operator==(const Colours&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cell& c)
{
    return out << "row " << c.row << ", column " << c.column;
}

std::ostream& operator<<(std::ostream& out, const Colours& c)
{
    return out << "fore " << c.fore << ", back " << c.back;
}

// Gives 0x7777 where the window has no such colour set on itself. QPF_NOINHERIT keeps an owner's
// colour from being taken for the window's own, which would let a sample that was never given its
// colours pass.
LONG ownIndex(HWND hwnd, ULONG id)
{
    LONG index = 0x7777;
    if (WinQueryPresParam(hwnd, id, 0, nullptr, sizeof index, &index, QPF_NOINHERIT) != sizeof index)
        return 0x7777;  // none of its own
    return index;
}

Colours coloursOf(HWND hwnd)
{
    return {ownIndex(hwnd, PP_FOREGROUNDCOLORINDEX), ownIndex(hwnd, PP_BACKGROUNDCOLORINDEX)};
}

Cell selectedIn(HWND dialog, USHORT grid)
{
    // The answer packs the row in the low half and the column in the high half; an answer of 0
    // becomes {0, 0}, which no real cell can be.
    MRESULT item = WinSendDlgItemMsg(dialog, grid, VM_QUERYSELECTEDITEM, 0, 0);
    return {SHORT1FROMMR(item), SHORT2FROMMR(item)};
}

LONG profileLong(const char* key)
{
    LONG value = 0x7777;
    ULONG size = sizeof value;
    // The call puts the number of bytes it copied into size, so an entry of another length is
    // refused here as well as a missing one.
    if (!PrfQueryProfileData(HINI_USERPROFILE, "Brinekeg", key, &value, &size) || size != sizeof value)
        return 0x7777;
    return value;
}

// Has to come before run(), because the program takes its colours from the profile as it starts
// and saves them as it exits.
void storeColours(Colours c)
{
    PrfWriteProfileData(HINI_USERPROFILE, "Brinekeg", "ColorFore", &c.fore, sizeof c.fore);
    PrfWriteProfileData(HINI_USERPROFILE, "Brinekeg", "ColorBack", &c.back, sizeof c.back);
}

HWND detailsViewOf(HWND frame)
{
    return WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), ID_DETAILSVIEW);
}

class ColorsDialog : public ProgramSession {
protected:
    // Settings > Color; the dialog once it has the focus.
    static HWND open(User& user, HWND frame)
    {
        user.chooseMenuItem(frame, IDM_COLOR);
        HWND dialog = user.waitForTopLevel(DLG_COLORS);
        // A dialog that did not come is returned as 0 for the caller to assert on. Otherwise the
        // focus has to arrive first, as the tests send their keys to whatever window has it.
        if (dialog)
            user.waitForFocusIn(dialog);
        return dialog;
    }

    static void closeWith(User& user, HWND dialog, USHORT button)
    {
        user.pressButton(dialog, button);
        // Once the handle is no longer a window, the test can look at the view or open the dialog
        // again.
        user.waitFor([&] { return !WinIsWindow(0, dialog); });
    }
};

}  // namespace

TEST_F(ColorsDialog, OpensOnTheStoredColoursAndTheSampleShowsThem)
{
    struct Case {
        const char* name;
        Colours stored;
        Cell foreCell;  // (0, 0): no item selected
        Cell backCell;
    };
    // The last three cases hold indexes outside 0 to 15 (black is -1, white -2), so no cell may be
    // selected while the sample still gets the index. The far ones catch a row cut to 16 bits
    // before its range is checked: 8 * 65536 + 2 works out as row 65537, column 3, which would
    // shrink to row 1, column 3, red's cell.
    const Case cases[] = {
        {"red on pale grey", {CLR_RED, CLR_PALEGRAY}, {1, 3}, {2, 8}},
        {"the first and the last item", {CLR_BACKGROUND, CLR_PALEGRAY}, {1, 1}, {2, 8}},
        {"the end of row 1, the start of row 2", {CLR_NEUTRAL, CLR_DARKGRAY}, {1, 8}, {2, 1}},
        {"the defaults black and white", {CLR_BLACK, CLR_WHITE}, {0, 0}, {0, 0}},
        {"just past the grids", {16, -3}, {0, 0}, {0, 0}},
        {"far past them", {8 * 65536 + 2, -8 * 65536}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeColours(c.stored);
        Cell fore{}, back{};
        Colours sample{};
        std::vector<LONG> items;
        run([&](User& user, HWND frame) {
            HWND dialog = open(user, frame);
            ASSERT_NE(dialog, 0u);
            fore = selectedIn(dialog, COLOR_FOREGROUND);
            back = selectedIn(dialog, COLOR_BACKGROUND);
            sample = coloursOf(WinWindowFromID(dialog, COLOR_SAMPLE));
            for (USHORT grid : {COLOR_FOREGROUND, COLOR_BACKGROUND})
                for (USHORT row = 1; row <= 2; ++row)
                    for (USHORT column = 1; column <= 8; ++column)
                        items.push_back(static_cast<LONG>(
                            WinSendDlgItemMsg(dialog, grid, VM_QUERYITEM, MPFROM2SHORT(row, column), 0)));
            closeWith(user, dialog, DID_CANCEL);
        });
        EXPECT_EQ(fore, c.foreCell);
        EXPECT_EQ(back, c.backCell);
        EXPECT_EQ(sample, c.stored);
        // An ASSERT inside the steps leaves just the lambda. If the dialog did not come, items is
        // empty and this count of 2 grids * 16 cells reports it.
        ASSERT_EQ(items.size(), 32u);
        // The items were collected grid by grid, so item 25 is index 9 of grid 1, the background:
        // row 2, column 2.
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i], static_cast<LONG>(i % 16)) << "item " << i % 16 << " of grid " << i / 16;
    }
}

TEST_F(ColorsDialog, TheSampleShowsRedOnPaleGreyInThoseColours)
{
    storeColours({CLR_RED, CLR_PALEGRAY});
    ULONG foreRgb = 0, backRgb = 0;
    run([&](User& user, HWND frame) {
        HWND dialog = open(user, frame);
        ASSERT_NE(dialog, 0u);
        HWND sample = WinWindowFromID(dialog, COLOR_SAMPLE);
        // QPF_ID1COLORINDEX has the index turned into RGB on the way out, so this reads the colour
        // itself, where coloursOf() reads the index.
        WinQueryPresParam(sample, PP_FOREGROUNDCOLORINDEX, 0, nullptr, sizeof foreRgb, &foreRgb,
                          QPF_ID1COLORINDEX | QPF_NOINHERIT);
        WinQueryPresParam(sample, PP_BACKGROUNDCOLORINDEX, 0, nullptr, sizeof backRgb, &backRgb,
                          QPF_ID1COLORINDEX | QPF_NOINHERIT);
        closeWith(user, dialog, DID_CANCEL);
    });
    ULONG red = 0, paleGrey = 0;
    ASSERT_TRUE(PmColorIndexToRgb(CLR_RED, &red));
    ASSERT_TRUE(PmColorIndexToRgb(CLR_PALEGRAY, &paleGrey));
    EXPECT_EQ(foreRgb, red);
    EXPECT_EQ(backRgb, paleGrey);
}

// Right in the foreground grid, Tab, Left in the background grid: from red
// on pale grey that is pink on brown.
TEST_F(ColorsDialog, PicksChangeOnlyTheSampleUntilOkAndCancelLeavesTheView)
{
    storeColours({CLR_RED, CLR_PALEGRAY});
    struct Look {
        const char* when;
        Colours sample;
        Colours view;
    };
    std::vector<Look> seen;
    Colours afterCancel{}, afterOk{};
    run([&](User& user, HWND frame) {
        HWND view = detailsViewOf(frame);
        // Cancel goes first and leaves red on pale grey in place, so the second opening starts
        // from the same cells and the same keys give the same picks: index 2 to 3 with Right, 15
        // to 14 with Left.
        for (USHORT ending : {DID_CANCEL, DID_OK}) {
            HWND dialog = open(user, frame);
            ASSERT_NE(dialog, 0u);
            HWND sample = WinWindowFromID(dialog, COLOR_SAMPLE);
            user.pressKey(VK_RIGHT);
            user.waitFor([&] { return coloursOf(sample).fore == CLR_PINK; });
            seen.push_back({"after Right", coloursOf(sample), coloursOf(view)});
            user.pressKey(VK_TAB);
            user.pressKey(VK_LEFT);
            user.waitFor([&] { return coloursOf(sample).back == CLR_BROWN; });
            seen.push_back({"after Tab, Left", coloursOf(sample), coloursOf(view)});
            closeWith(user, dialog, ending);
            // After Cancel there is no change to wait for and the condition holds at once; after
            // OK the view is given time to take the new colours.
            user.waitFor([&] {
                return ending == DID_CANCEL || coloursOf(view) == Colours{CLR_PINK, CLR_BROWN};
            });
            (ending == DID_CANCEL ? afterCancel : afterOk) = coloursOf(view);
        }
    });
    ASSERT_EQ(seen.size(), 4u);
    for (const Look& look : seen) {
        SCOPED_TRACE(look.when);
        EXPECT_EQ(look.view, (Colours{CLR_RED, CLR_PALEGRAY})) << "the view waits for OK";
    }
    EXPECT_EQ(seen[0].sample, (Colours{CLR_PINK, CLR_PALEGRAY}));
    EXPECT_EQ(seen[1].sample, (Colours{CLR_PINK, CLR_BROWN}));
    EXPECT_EQ(afterCancel, (Colours{CLR_RED, CLR_PALEGRAY}));
    EXPECT_EQ(afterOk, (Colours{CLR_PINK, CLR_BROWN}));
    // Saved at exit.
    EXPECT_EQ(profileLong("ColorFore"), CLR_PINK);
    EXPECT_EQ(profileLong("ColorBack"), CLR_BROWN);
}

// A grid without a selected item keeps its colour on OK: a stored index no
// grid offers is never replaced by one the user did not pick.
TEST_F(ColorsDialog, OkWithoutAPickInAGridKeepsThatColour)
{
    struct Case {
        const char* name;
        std::vector<USHORT> keys;  // from the foreground grid, which has the focus at first
        Colours after;
    };
    // In a grid with nothing selected, the first Down or Right selects row 1, column 1. So in the
    // last case Right lands on (1, 1), the second Right on (1, 2) and Down on (2, 2), index 8 + 1
    // = 9, dark blue.
    const Case cases[] = {
        {"no pick at all", {}, {CLR_BLACK, CLR_WHITE}},
        {"the first key selects the first colour", {VK_DOWN}, {CLR_BACKGROUND, CLR_WHITE}},
        {"only the background", {VK_TAB, VK_RIGHT, VK_RIGHT, VK_DOWN}, {CLR_BLACK, CLR_DARKBLUE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchHome fresh;  // a first start for every case
        Colours atStart{}, view{};
        run([&](User& user, HWND frame) {
            HWND viewWindow = detailsViewOf(frame);
            atStart = coloursOf(viewWindow);
            HWND dialog = open(user, frame);
            ASSERT_NE(dialog, 0u);
            for (USHORT key : c.keys)
                user.pressKey(key);
            // Keys are taken in order; the sample shows the last of them.
            HWND sample = WinWindowFromID(dialog, COLOR_SAMPLE);
            // Keeps OK from being pressed while picks are still on their way; with no keys the
            // sample already matches.
            user.waitFor([&] { return coloursOf(sample) == c.after; });
            closeWith(user, dialog, DID_OK);
            user.waitFor([&] { return coloursOf(viewWindow) == c.after; });
            view = coloursOf(viewWindow);
        });
        EXPECT_EQ(atStart, (Colours{CLR_BLACK, CLR_WHITE})) << "a first start";
        EXPECT_EQ(view, c.after);
        EXPECT_EQ(profileLong("ColorFore"), c.after.fore);
        EXPECT_EQ(profileLong("ColorBack"), c.after.back);
    }
}

TEST_F(ColorsDialog, TheChosenColoursComeBackAtTheNextStart)
{
    Colours firstRun{}, secondRun{};
    run([&](User& user, HWND frame) {
        HWND dialog = open(user, frame);
        ASSERT_NE(dialog, 0u);
        // The first key in each grid is spent on selecting (1, 1), so four Rights move three
        // columns and two Downs move one row.
        for (USHORT key : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_TAB, VK_DOWN, VK_DOWN})
            user.pressKey(key);  // fore (1, 4): pink; back (2, 1): dark grey
        closeWith(user, dialog, DID_OK);
        user.waitFor([&] { return coloursOf(detailsViewOf(frame)).back == CLR_DARKGRAY; });
        firstRun = coloursOf(detailsViewOf(frame));
    });
    // The test stores nothing between the runs, so the second run has to find what the first one
    // saved at exit.
    run([&](User&, HWND frame) { secondRun = coloursOf(detailsViewOf(frame)); });
    EXPECT_EQ(firstRun, (Colours{CLR_PINK, CLR_DARKGRAY}));
    EXPECT_EQ(secondRun, firstRun);
}

TEST_F(ColorsDialog, TheHelpButtonShowsTheDialogsPanelAndLeavesItOpen)
{
    // HELP has to name the library's folder before the program starts, and the log is emptied so
    // that the single entry expected later is this test's own.
    setenv("HELP", BRINEKEG_HELP_DIR, 1);
    pm::clearHelpLog();
    std::vector<pm::HelpLogEntry> shown;
    bool stillOpen = false;
    int status = runProgram({}, [&](User& user) {
        user.answerMessageBox(MBID_NO);  // no data file; the help library is found
        HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
        ASSERT_NE(frame, 0u);
        HWND dialog = open(user, frame);
        ASSERT_NE(dialog, 0u);
        user.pressButton(dialog, COLOR_HELP);
        user.waitFor([] { return !pm::helpLog().empty(); });
        shown = pm::helpLog();
        stillOpen = WinIsWindowVisible(dialog);
        closeWith(user, dialog, DID_CANCEL);
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].panel, 4800);
    EXPECT_TRUE(shown[0].found);
    EXPECT_EQ(shown[0].title, "Colors");
    EXPECT_TRUE(stillOpen);
}
