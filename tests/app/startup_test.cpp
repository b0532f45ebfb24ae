// The program from start to exit: message 13 without help, the main window
// where the profile says, its menus, closing, and the settings it leaves.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>

#include "platform/dos/beep.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"
#include "tests/support/program/program_run.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;
using automation::User;

namespace {
using Rect = std::array<LONG, 4>;  // x, y, cx, cy

// Gives the lower left corner and the size, whereas the profile keeps the four edges: a window at
// {40, 30, 600, 500} is stored with 640 as its right edge.
Rect positionOf(HWND hwnd)
{
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return {swp.x, swp.y, swp.cx, swp.cy};
}

// Answers message 13 (checking it) and message 1, and waits for the main window.
HWND startPastMessage13(User& user)
{
    // The order is fixed: the message about help comes before the question about the data file.
    // The checks are EXPECTs, so a wrong text is reported and the start still goes on to the main
    // window.
    pm::MessageBoxRecord box = user.waitForMessageBox();
    EXPECT_EQ(box.caption, "ARRGH!");
    EXPECT_EQ(box.text, "Maps and compass fell into water!  No help available!!");
    EXPECT_EQ(box.style, MB_ICONEXCLAMATION);
    EXPECT_TRUE(user.answerMessageBox(MBID_OK));
    EXPECT_TRUE(user.answerMessageBox(MBID_NO));  // no data file: the empty catalogue
    return user.waitForTopLevel(ID_MAINWINDOW);
}

// Each test has its own scratch home and so begins without stored settings. Runs within one test
// share that home, which is how a second run finds what the first one saved. The message box log
// is cleared per test, not per run.
class Startup : public ::testing::Test {
protected:
    Watchdog watchdog{60s, "program run"};
    ScratchHome home;
    void SetUp() override { pm::clearMessageBoxLog(); }
};
}  // namespace

TEST_F(Startup, FirstRunShowsMessage13ThenTheWindowAtTheDefaultPlaceAndAltXEndsIt)
{
    // Forgets beeps from earlier tests, so that the count of 0 checked below speaks for this run
    // alone.
    dos::ResetBeepRecord();
    Rect position{};
    std::string title;
    std::vector<std::string> menus;
    int status = runProgram({}, [&](User& user) {
        HWND frame = startPastMessage13(user);
        ASSERT_NE(frame, 0u);
        position = positionOf(frame);
        title = User::textOf(frame);
        for (USHORT id : {IDM_SOFTWARE, IDM_SETTINGS, IDM_DISPLAY, IDM_DEFINE, IDM_HELP})
            menus.push_back(User::menuItemText(frame, id));
        user.waitForFocusIn(frame);
        user.typeCharacter('x', KC_ALT);
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(pm::messageBoxLog().size(), 2u);  // message 13, then message 1
    EXPECT_EQ(pm::messageBoxLog()[1].text, "Cannot find software data file.  Should we use default booty?");
    EXPECT_EQ(dos::LastBeep().count, 0u);
    // 1024 x 768: from (102, 76) to (918, 684).
    EXPECT_EQ(position, (Rect{102, 76, 816, 608}));
    EXPECT_EQ(title, "Brinekeg");
    EXPECT_EQ(menus, (std::vector<std::string>{"S~oftware", "~Settings", "~Display", "D~efine", "~Help"}));
}

TEST_F(Startup, ClosingWritesTheNineSettingsAndTheNextRunOpensWhereTheWindowWas)
{
    int status = runProgram({}, [&](User& user) {
        HWND frame = startPastMessage13(user);
        ASSERT_NE(frame, 0u);
        // The user drags and sizes the window, then closes it from the title bar.
        WinPostMsg(frame, PMM_USERMOVE, MPFROMLONG(40), MPFROMLONG(30));
        WinPostMsg(frame, PMM_USERSIZE, MPFROMLONG(600), MPFROMLONG(500));
        // Waits until both the move and the new size have taken effect, so the rectangle saved on
        // closing is the final one.
        user.waitFor([&] { return positionOf(frame) == Rect{40, 30, 600, 500}; });
        user.closeWindow(frame);
    });
    ASSERT_EQ(status, 0);

    // A profile key with the exact number of bytes the program must have stored under it.
    struct Key {
        PCSZ name;
        ULONG size;
    };
    const Key keys[] = {{"Rcl.xLeft", 4}, {"Rcl.yBottom", 4}, {"Rcl.xRight", 4}, {"Rcl.yTop", 4}, {"Font", 36},
                        {"Sort", 1},      {"ColorFore", 4},   {"ColorBack", 4},  {"DescOn", 4}};
    for (const Key& k : keys) {
        ULONG size = 0;
        EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, "Brinekeg", k.name, &size)) << k.name;
        EXPECT_EQ(size, k.size) << k.name;
    }
    LONG right = 0;
    ULONG size = sizeof right;
    PrfQueryProfileData(HINI_USERPROFILE, "Brinekeg", "Rcl.xRight", &right, &size);
    // The right edge, not the width: 40 + 600.
    EXPECT_EQ(right, 640);
    char sort = 0;
    // The previous query used `size` for the length it returned, so it is set again to the one
    // byte that `sort` can hold.
    size = 1;
    PrfQueryProfileData(HINI_USERPROFILE, "Brinekeg", "Sort", &sort, &size);
    EXPECT_EQ(sort, 'A');

    // Second run in the same home. The stored edges have to turn back into the same corner and
    // size.
    Rect reopened{};
    runProgram({}, [&](User& user) {
        HWND frame = startPastMessage13(user);
        reopened = positionOf(frame);
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    EXPECT_EQ(reopened, (Rect{40, 30, 600, 500}));
}

TEST_F(Startup, ClosingWhileMaximisedKeepsTheLastNormalRectangle)
{
    runProgram({}, [&](User& user) {
        HWND frame = startPastMessage13(user);
        WinPostMsg(frame, PMM_USERSTATE, MPFROMLONG(SWP_MAXIMIZE), 0);
        // Exit must not be chosen before the window really is maximised, or the ordinary rectangle
        // would be saved and the check below would fail.
        user.waitFor([&] {
            SWP swp;
            WinQueryWindowPos(frame, &swp);
            return (swp.fl & SWP_MAXIMIZE) != 0;
        });
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    ULONG size = 4;
    LONG left = -1;
    // The query has to fail: the profile began empty, and closing while maximised writes no left
    // edge. An earlier normal rectangle would therefore have stayed as it was.
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, "Brinekeg", "Rcl.xLeft", &left, &size));
}

TEST_F(Startup, DamagedProfileLeavesTheDefaults)
{
    // Written before the program starts: bytes that are not text, a line with nothing on either
    // side of its "=", and 5000 characters without a line end.
    home.write("config/brinekeg/user-profile", std::string("\x01\xff garbage\n=\n", 13) + std::string(5000, 'z'));
    Rect position{};
    int status = runProgram({}, [&](User& user) {
        HWND frame = startPastMessage13(user);
        position = positionOf(frame);
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(position, (Rect{102, 76, 816, 608}));
}

TEST_F(Startup, ValueLargerThanItsKeyTakesTheDefault)
{
    // Eight bytes where the setting holds four. The value must be dropped as a whole, not cut to
    // its first four bytes.
    const char big[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    PrfWriteProfileData(HINI_USERPROFILE, "Brinekeg", "Rcl.xLeft", big, sizeof big);
    LONG right = 700;
    PrfWriteProfileData(HINI_USERPROFILE, "Brinekeg", "Rcl.xRight", &right, sizeof right);
    LONG top = 500;  // a window with a height, so the rectangle is used
    PrfWriteProfileData(HINI_USERPROFILE, "Brinekeg", "Rcl.yTop", &top, sizeof top);
    Rect position{};
    runProgram({}, [&](User& user) {
        HWND frame = startPastMessage13(user);
        position = positionOf(frame);
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    // xLeft took its default 0; xRight was read, so no default placement.
    EXPECT_EQ(position[0], 0);
    // The stored right edge 700 less the default left edge 0.
    EXPECT_EQ(position[2], 700);
}

// Rectangles from a profile with valid checksums but values this program
// never saves. On the 1024 x 768 screen of the tests.
TEST_F(Startup, AStoredRectangleOffTheScreenOrWithoutASizeGivesTheDefaultPlacement)
{
    // The distance between these two does not fit in 32 bits, so the extreme rows also try the
    // arithmetic on widths and heights.
    constexpr LONG kMin = INT32_MIN, kMax = INT32_MAX;
    constexpr Rect kDefault{102, 76, 816, 608};
    // `stored` holds edges and `expected` a corner with a size: {-100, 50, 500, 450} becomes 600
    // wide and 400 high. The last row starts at (1023, 767), the last pixel of the screen, and is
    // kept; a bottom edge of 768 is already above the screen.
    struct Row {
        const char* name;
        std::array<LONG, 4> stored;  // xLeft, yBottom, xRight, yTop
        Rect expected;
    };
    const Row rows[] = {
        {"the extremes", {kMin, kMin, kMax, kMax}, kDefault},
        {"the extremes reversed", {kMax, kMax, kMin, kMin}, kDefault},
        {"right of the screen", {2000, 100, 2600, 500}, kDefault},
        {"left of the screen", {-900, 100, -300, 500}, kDefault},
        {"above the screen", {100, 768, 700, 1200}, kDefault},
        {"below the screen", {100, -700, 700, -100}, kDefault},
        {"no width", {100, 100, 100, 500}, kDefault},
        {"no height", {100, 100, 700, 100}, kDefault},
        {"a negative width", {700, 100, 100, 500}, kDefault},
        {"wider than any window", {1, 100, 40000, 500}, kDefault},
        {"partly on the screen", {-100, 50, 500, 450}, Rect{-100, 50, 600, 400}},
        {"just on the screen at the top right", {1023, 767, 1523, 1067}, Rect{1023, 767, 500, 300}},
    };
    // The rows share one home, so each writes all four edges and nothing saved by the run before
    // it shows through.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Same order as the values in `stored`, since one index serves both.
        PCSZ keys[4] = {"Rcl.xLeft", "Rcl.yBottom", "Rcl.xRight", "Rcl.yTop"};
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Brinekeg", keys[i], &row.stored[i], sizeof(LONG)));
        Rect position{};
        runProgram({}, [&](User& user) {
            HWND frame = startPastMessage13(user);
            position = positionOf(frame);
            user.waitForFocusIn(frame);
            user.typeCharacter('x', KC_ALT);
        });
        EXPECT_EQ(position, row.expected);
    }
}

TEST_F(Startup, OverlongDataFilePathIsRefusedNotCut)
{
    testing::internal::CaptureStderr();
    // The user does nothing, because the program has to end by itself before there is anything to
    // answer.
    int status = runProgram({std::string(260, 'a')}, [](User&) {});
    std::string err = testing::internal::GetCapturedStderr();
    // Differs from the 0 of an ordinary exit, so a caller can tell the refusal from a normal run.
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("too long"), std::string::npos) << err;
    EXPECT_TRUE(pm::messageBoxLog().empty());  // refused before any window
}
