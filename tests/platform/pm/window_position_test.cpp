// Positions in the platform's coordinates, sizes, states and the messages
// that follow them.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "platform/pm/null_backend.h"
#include "platform/pm/win.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;

namespace {
// Makes recording windows, changes them through the Win calls, and compares the position read back
// or the messages received with what is expected. The window class is registered on the thread's
// anchor block in the set-up, before a test creates its first window. Tests that compare messages
// narrow the recorder to the one kind they are about, so other traffic does not count.
class WindowPosition : public ::testing::Test {
protected:
    Watchdog watchdog{30s};
    MessageRecorder recorder;  // outlives the thread, whose windows record into it
    PmThread thread;
    void SetUp() override { MessageRecorder::registerClass(thread.hab()); }
};
}  // namespace

TEST_F(WindowPosition, SizeChangeSendsOldAndNewSizeMoveAloneDoesNot)
{
    HWND hwnd = recorder.create(1, HWND_DESKTOP);
    recorder.only({WM_SIZE});
    WinSetWindowPos(hwnd, 0, 10, 20, 300, 200, SWP_MOVE | SWP_SIZE);
    // Without SWP_SIZE the zero width and height are ignored, and without SWP_MOVE the next call's
    // zero position is. The final rectangle therefore mixes the two calls: 50, 60 from this one
    // and 310, 200 from the next.
    WinSetWindowPos(hwnd, 0, 50, 60, 0, 0, SWP_MOVE);
    WinSetWindowPos(hwnd, 0, 0, 0, 310, 200, SWP_SIZE);
    EXPECT_EQ(recorder.messages(), (std::vector<RecordedMessage>{
                                       {hwnd, WM_SIZE, MPFROM2SHORT(0, 0), MPFROM2SHORT(300, 200)},
                                       {hwnd, WM_SIZE, MPFROM2SHORT(300, 200), MPFROM2SHORT(310, 200)},
                                   }));
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
    EXPECT_EQ((std::array<LONG, 4>{swp.x, swp.y, swp.cx, swp.cy}), (std::array<LONG, 4>{50, 60, 310, 200}));
}

// No value a caller passes can make a window's edges overflow when they are
// added up, here or in the back end that draws it.
TEST_F(WindowPosition, PositionsAndSizesStayWithinWhatCanBeDrawn)
{
    HWND hwnd = recorder.create(1, HWND_DESKTOP);
    // 16,777,215. A position and a size both at the limit add up to 33,554,430, far inside a
    // 32-bit LONG.
    constexpr LONG kLimit = (1 << 24) - 1;
    struct Row {
        const char* name;
        std::array<LONG, 4> asked, kept;
    };
    // A position is held between -kLimit and kLimit, a size between 0 and kLimit. INT32_MIN
    // therefore becomes -kLimit as an x but 0 as a width.
    const Row rows[] = {
        {"ordinary", {-20, 30, 640, 480}, {-20, 30, 640, 480}},
        {"the extremes", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {-kLimit, -kLimit, kLimit, kLimit}},
        {"reversed extremes", {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}, {kLimit, kLimit, 0, 0}},
    };
    // The rows share one window, so each call sets all four values and nothing of the row before
    // remains.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WinSetWindowPos(hwnd, 0, row.asked[0], row.asked[1], row.asked[2], row.asked[3], SWP_MOVE | SWP_SIZE);
        SWP swp;
        ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
        EXPECT_EQ((std::array<LONG, 4>{swp.x, swp.y, swp.cx, swp.cy}), row.kept);
    }
}

TEST_F(WindowPosition, MaximiseAndMinimiseKeepTheNormalRectangleForRestore)
{
    HWND hwnd = recorder.create(1, HWND_DESKTOP);
    WinSetWindowPos(hwnd, 0, 102, 76, 816, 608, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    SWP swp;

    // Neither SWP_MOVE nor SWP_SIZE goes with the state flag, so the zeros are not taken as a
    // rectangle.
    WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    WinQueryWindowPos(hwnd, &swp);
    EXPECT_TRUE(swp.fl & SWP_MAXIMIZE);
    EXPECT_EQ(swp.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));

    // Going straight from maximised to minimised makes the normal rectangle survive two state
    // changes; the restore below must return to it and not to the maximised size.
    WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    WinQueryWindowPos(hwnd, &swp);
    EXPECT_TRUE(swp.fl & SWP_MINIMIZE);
    EXPECT_FALSE(swp.fl & SWP_MAXIMIZE);

    WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE);
    WinQueryWindowPos(hwnd, &swp);
    EXPECT_FALSE(swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE));
    EXPECT_EQ((std::array<LONG, 4>{swp.x, swp.y, swp.cx, swp.cy}), (std::array<LONG, 4>{102, 76, 816, 608}));
}

TEST_F(WindowPosition, VisibilityFollowsTheParentChainAndEnablingNotifies)
{
    HWND parent = recorder.create(1, HWND_DESKTOP);
    HWND child = recorder.create(2, parent);
    WinShowWindow(child, TRUE);
    EXPECT_FALSE(WinIsWindowVisible(child));  // the parent is still hidden
    WinShowWindow(parent, TRUE);
    EXPECT_TRUE(WinIsWindowVisible(child));

    recorder.only({WM_ENABLE});
    // Cleared after the filter is set, so that the list starts with the first enable call.
    recorder.clear();
    WinEnableWindow(child, FALSE);
    WinEnableWindow(child, FALSE);  // no change, no message
    WinEnableWindow(child, TRUE);
    // Three calls give two messages, each with the new state in its first parameter.
    EXPECT_EQ(recorder.messages(),
              (std::vector<RecordedMessage>{{child, WM_ENABLE, FALSE, 0}, {child, WM_ENABLE, TRUE, 0}}));
}

TEST_F(WindowPosition, StackingOrderAndChildWalk)
{
    HWND parent = recorder.create(1, HWND_DESKTOP);
    HWND a = recorder.create(10, parent);
    HWND b = recorder.create(11, parent);  // created on top
    EXPECT_EQ(WinQueryWindow(parent, QW_TOP), b);
    EXPECT_EQ(WinQueryWindow(b, QW_NEXT), a);
    // SWP_ZORDER alone changes the stacking and leaves the zero rectangle unused. The walk goes
    // from the top down, so it now gives a, then b, then 0 for the end.
    WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    HENUM e = WinBeginEnumWindows(parent);
    EXPECT_EQ(WinGetNextWindow(e), a);
    EXPECT_EQ(WinGetNextWindow(e), b);
    EXPECT_EQ(WinGetNextWindow(e), 0u);
    WinEndEnumWindows(e);
    EXPECT_EQ(WinWindowFromID(parent, 11), b);
    // Room for four characters and the terminating zero; the returned length of 4 leaves the zero
    // out.
    char name[5];
    EXPECT_EQ(WinQueryClassName(a, sizeof name, name), 4);
    EXPECT_STREQ(name, "Test");  // bounded by the buffer
}

TEST_F(WindowPosition, ScreenSizeComesFromTheBackEnd)
{
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), pm::NullBackend::kScreenWidth);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), pm::NullBackend::kScreenHeight);
    SWP desktop;
    ASSERT_TRUE(WinQueryWindowPos(HWND_DESKTOP, &desktop));
    EXPECT_EQ(desktop.cx, pm::NullBackend::kScreenWidth);
}
