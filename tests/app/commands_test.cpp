// The main window's own commands and the menu states that follow the catalogue.
#include <gtest/gtest.h>

#include "platform/pm/help/help_log.h"
#include "platform/pm/pm.h"
#include "program_state/settings.h"
#include "resources/Brinekeg.h"
#include "tests/support/program/program_run.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;
using automation::User;

namespace {
// Drives the whole program through its main window and checks what the user would see: message
// boxes, menu states, the description pane, help and the About box. run() starts the program, gets
// past the start-up questions, hands the frame window to the test's steps and then chooses Exit so
// that the program ends. Steps can copy what they see into locals captured by reference, for
// checks after the run. The message box log outlives a run, so SetUp clears it first.
class Commands : public ::testing::Test {
protected:
    Watchdog watchdog{60s, "program run"};
    ScratchHome home;
    void SetUp() override { pm::clearMessageBoxLog(); }

    // Starts the program without help, runs `steps` on its main window, exits.
    int run(const std::function<void(User&, HWND)>& steps)
    {
        return runProgram({}, [&](User& user) {
            HWND frame = passStartupQuestions(user);
            // A failed ASSERT leaves just the function it stands in: here it skips both the steps
            // and Exit, while one inside the steps still lets Exit be chosen.
            ASSERT_NE(frame, 0u);
            steps(user, frame);
            user.chooseMenuItem(frame, IDM_EXIT);
        });
    }
};

bool disabled(HWND frame, USHORT item)
{
    return User::menuItemAttributes(frame, item, MIA_DISABLED) == MIA_DISABLED;
}
bool checked(HWND frame, USHORT item)
{
    return User::menuItemAttributes(frame, item, MIA_CHECKED) == MIA_CHECKED;
}
}  // namespace

TEST_F(Commands, PrintOnlySaysItIsNotAvailable)
{
    pm::MessageBoxRecord box;
    run([&](User& user, HWND frame) {
        user.chooseMenuItem(frame, IDM_PRINT);
        box = user.waitForMessageBox();
        // The box has to be answered here, because run() chooses Exit as soon as the steps return.
        user.answerMessageBox(MBID_OK);
    });
    EXPECT_EQ(box.caption, "Avast!");
    EXPECT_EQ(box.text, "Print function not available in this version!");
    EXPECT_EQ(box.style, MB_ICONASTERISK);
}

TEST_F(Commands, WithAnEmptyCatalogueTheEntryCommandsAndBlanksAreDisabled)
{
    run([&](User&, HWND frame) {
        for (USHORT item : {IDM_DELETE, IDM_CHANGE, IDM_PIRATE, IDM_BLANKS})
            EXPECT_TRUE(disabled(frame, item)) << item;
        for (USHORT item : {IDM_ADD, IDM_EXIT, IDM_SORT, IDM_PRINT})
            EXPECT_FALSE(disabled(frame, item)) << item;
    });
}

// The keys of the disabled Delete and Pirate items must not run them: the next
// box the user sees is the one of the Print command chosen afterwards.
TEST_F(Commands, WithAnEmptyCatalogueCtrlDeleteAndAltPDoNothing)
{
    pm::MessageBoxRecord box;
    run([&](User& user, HWND frame) {
        // Keys go to the window with the focus, so they must wait until the main window has it.
        user.waitForFocusIn(frame);
        user.pressKey(VK_DELETE, KC_CTRL);
        user.typeCharacter('p', KC_ALT);
        user.chooseMenuItem(frame, IDM_PRINT);
        box = user.waitForMessageBox();
        user.answerMessageBox(MBID_OK);
    });
    EXPECT_EQ(box.text, "Print function not available in this version!");
    // SetUp emptied the log, so a box raised by either key would make a fourth record.
    EXPECT_EQ(pm::messageBoxLog().size(), 3u);  // messages 13 and 1 at start-up, then 15
}

TEST_F(Commands, DescOnTogglesTheCheckAndThePaneAndIsSaved)
{
    struct Layout {
        bool checked;
        LONG paneHeight;
        LONG viewY;
    };
    std::vector<Layout> seen;
    auto look = [&](HWND frame) {
        SWP pane, view;
        HWND client = WinWindowFromID(frame, FID_CLIENT);
        WinQueryWindowPos(WinWindowFromID(client, ID_DESCRIPTIONPANE), &pane);
        WinQueryWindowPos(WinWindowFromID(client, ID_DETAILSVIEW), &view);
        seen.push_back({checked(frame, IDM_DESCON), pane.cy, view.y});
    };
    run([&](User& user, HWND frame) {
        look(frame);
        user.chooseMenuItem(frame, IDM_DESCON);
        user.waitFor([&] { return checked(frame, IDM_DESCON); });
        look(frame);
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].checked);
    EXPECT_EQ(seen[0].paneHeight, 0);
    // Window positions count from the bottom left, so 0 puts the view on the bottom edge of the
    // client, with no room left for the pane.
    EXPECT_EQ(seen[0].viewY, 0);
    EXPECT_TRUE(seen[1].checked);
    EXPECT_GT(seen[1].paneHeight, 0);              // one line of the font
    EXPECT_EQ(seen[1].viewY, seen[1].paneHeight);  // the view sits on top of it
    // The value starts at 0, so a setting that was not stored fails the check for 1.
    ULONG on = 0, size = sizeof on;
    PrfQueryProfileData(HINI_USERPROFILE, "Brinekeg", "DescOn", &on, &size);
    EXPECT_EQ(on, 1u);
}

TEST_F(Commands, AStoredDescOnOtherThanOneChecksTheMenuButHidesThePane)
{
    ULONG two = 2;
    // Written before the run so that the program finds it at start-up: 2 is not zero, which checks
    // the menu item, but it is not 1 either, so the pane stays hidden.
    PrfWriteProfileData(HINI_USERPROFILE, "Brinekeg", "DescOn", &two, sizeof two);
    // These three start with values the checks below reject, so steps that were cut short cannot
    // pass.
    bool wasChecked = false;
    LONG paneHeight = -1;
    bool checkedAfterToggle = true;
    run([&](User& user, HWND frame) {
        wasChecked = checked(frame, IDM_DESCON);
        SWP pane;
        WinQueryWindowPos(WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), ID_DESCRIPTIONPANE), &pane);
        paneHeight = pane.cy;
        user.chooseMenuItem(frame, IDM_DESCON);
        user.waitFor([&] { return !checked(frame, IDM_DESCON); });
        checkedAfterToggle = checked(frame, IDM_DESCON);
    });
    EXPECT_TRUE(wasChecked);
    EXPECT_EQ(paneHeight, 0);
    EXPECT_FALSE(checkedAfterToggle);  // the first toggle sets it to 0
}

TEST_F(Commands, WithTheHelpLibraryThereIsNoMessageAndF1ShowsTheWindowsPanel)
{
    setenv("HELP", BRINEKEG_HELP_DIR, 1);
    pm::clearHelpLog();
    int status = runProgram({}, [&](User& user) {
        // The start-up question is answered here and not by passStartupQuestions: with help found,
        // one box appears instead of two.
        user.answerMessageBox(MBID_NO);  // no data file
        HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
        ASSERT_NE(frame, 0u);
        user.waitForFocusIn(frame);
        user.pressKey(VK_F1);
        user.waitFor([] { return !pm::helpLog().empty(); });
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(pm::messageBoxLog().size(), 1u);  // only message 1: help was found
    EXPECT_EQ(pm::messageBoxLog()[0].caption, "ARRGH!");
    ASSERT_FALSE(pm::helpLog().empty());
    EXPECT_EQ(pm::helpLog().front().panel, 4000);
}

TEST_F(Commands, AboutBoxIsCentredOnTheScreenAndClosesOnOkEnterAndEscape)
{
    struct Way {
        const char* name;
        std::function<void(User&, HWND)> close;
    };
    const Way ways[] = {
        {"OK", [](User& user, HWND box) { user.pressButton(box, DID_OK); }},
        {"Enter", [](User& user, HWND) { user.pressKey(VK_ENTER); }},
        {"Escape", [](User& user, HWND) { user.pressKey(VK_ESC); }},
    };
    run([&](User& user, HWND frame) {
        // Move the main window away so that centring on it would show.
        WinPostMsg(frame, PMM_USERMOVE, MPFROMLONG(0), MPFROMLONG(0));
        for (const Way& way : ways) {
            user.chooseMenuItem(frame, IDM_ABOUT);
            HWND box = user.waitForTopLevel(DLG_ABOUT);
            ASSERT_NE(box, 0u) << way.name;
            SWP swp;
            WinQueryWindowPos(box, &swp);
            // Half of what the box leaves free lies on its left: a box 300 wide on the 1024 wide
            // screen stands at x = 362.
            EXPECT_EQ(swp.x, (1024 - swp.cx) / 2) << way.name;
            EXPECT_EQ(swp.y, (768 - swp.cy) / 2) << way.name;
            EXPECT_EQ(User::textOf(box), "Brinekeg");
            user.waitForFocusIn(box);
            way.close(user, box);
            // The old box must be gone before the next round, or waitForTopLevel could find it
            // again.
            EXPECT_TRUE(user.waitFor([&] { return !WinIsWindow(0, box); })) << way.name;
        }
    });
}
