// The container's record areas are child windows of the classes "#50" and
// "#51": a program finds them in a child walk, subclasses them, and hears
// the mouse moving over them (the back end reports a move to the window
// whose area is under the pointer).
#include <cstring>

#include "platform/pm/controls/container_state.h"
#include "tests/platform/pm/controls/container_test_fixture.h"

using namespace container_testing;

namespace {

// One WM_MOUSEMOVE as a subclass procedure took it; the defaulted comparison lets a single
// EXPECT_EQ check the number, order and content of all moves.
struct Move {
    HWND hwnd;
    LONG x, y;
    bool operator==(const Move&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Move& m)
{
    return out << "{hwnd " << m.hwnd << ", " << m.x << ", " << m.y << "}";
}

// Global because a window procedure gets no fixture to write to, so SetUp empties it or one test
// would see the moves of another.
std::vector<Move> moves;
// What WinSubclassWindow returned for each pane; leftProc and rightProc pass on through these
// whatever pointerProc does not take.
PFNWP oldLeft = nullptr;
PFNWP oldRight = nullptr;
// Nonzero, so it can be told from the 0 that WinQueryPointer gives for the system arrow.
constexpr HPOINTER kSword = 0x2001;

// As the program's pointer procedure does: the move is taken, the old
// procedure never sees it.
MRESULT pointerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, PFNWP old)
{
    if (msg == WM_MOUSEMOVE) {
        // The casts make the 16-bit halves signed before they widen to LONG, so 0xFFFF is recorded
        // as -1 and not as 65535.
        moves.push_back({hwnd, static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))});
        WinSetPointer(HWND_DESKTOP, kSword);
        return TRUE;
    }
    return old(hwnd, msg, mp1, mp2);
}
MRESULT leftProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return pointerProc(hwnd, msg, mp1, mp2, oldLeft);
}
MRESULT rightProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return pointerProc(hwnd, msg, mp1, mp2, oldRight);
}

class ContainerPanes : public ContainerTest {
protected:
    // The first child whose class name, fetched as at most 4 characters, is `name`.
    HWND findChild(PCSZ name)
    {
        HENUM e = WinBeginEnumWindows(cnr);
        HWND found = 0;
        // `found` is tested first, so the walk stops at a match without fetching another child;
        // with no match it stops when the children run out, and the result is 0.
        for (HWND child; !found && (child = WinGetNextWindow(e));) {
            char className[4];
            WinQueryClassName(child, sizeof className, className);
            if (std::strcmp(className, name) == 0)
                found = child;
        }
        // The loop ends by its condition and not by a return, so the enumeration handle is
        // released on either outcome.
        WinEndEnumWindows(e);
        return found;
    }

    // Gives the container two columns with the split bar between them at x. A failed assertion
    // leaves this helper but not the test that called it.
    void split(LONG x)
    {
        auto* column =
            static_cast<PFIELDINFO>(PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(2), 0)));
        FIELDINFOINSERT fi{sizeof(FIELDINFOINSERT), PmCmaFieldPosition(CMA_FIRST), TRUE, 2};
        ASSERT_EQ(WinSendMsg(cnr, CM_INSERTDETAILFIELDINFO, MPFROMP(column), MPFROMP(&fi)), 2u);
        CNRINFO info{};
        // `column` is the first of the two allocated, so it alone lies left of the bar and the
        // second lies right of it.
        info.pFieldInfoLast = column;
        info.xVertSplitbar = x;
        ASSERT_TRUE(WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info),
                               MPFROMLONG(CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR)));
    }

    void SetUp() override
    {
        ContainerTest::SetUp();
        moves.clear();
    }
};

}  // namespace

TEST_F(ContainerPanes, RecordAreasAreChildrenFoundByClassName)
{
    HWND left = findChild(WC_CNR_LEFTPANE);
    HWND right = findChild(WC_CNR_RIGHTPANE);
    ASSERT_NE(left, 0u);
    ASSERT_NE(right, 0u);
    EXPECT_NE(left, right);
    EXPECT_EQ(WinQueryWindow(left, QW_PARENT), cnr);
    EXPECT_EQ(WinQueryWindow(right, QW_PARENT), cnr);
    EXPECT_EQ(WinWindowFromID(cnr, CID_CNRLEFTPANE), left);
    EXPECT_EQ(WinWindowFromID(cnr, CID_CNRRIGHTPANE), right);
}

TEST_F(ContainerPanes, MouseMovesReachTheSubclassProcedures)
{
    HWND left = findChild(WC_CNR_LEFTPANE);
    HWND right = findChild(WC_CNR_RIGHTPANE);
    // Set beforehand so that the 0 read below proves the pane's own procedure changed the pointer.
    WinSetPointer(HWND_DESKTOP, kSword);
    WinPostMsg(left, WM_MOUSEMOVE, MPFROM2SHORT(5, 6), 0);
    thread.pumpPending();
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), 0u) << "not subclassed: the system arrow";

    oldLeft = WinSubclassWindow(left, leftProc);
    oldRight = WinSubclassWindow(right, rightProc);
    ASSERT_NE(oldLeft, nullptr);
    ASSERT_NE(oldRight, nullptr);
    WinPostMsg(left, WM_MOUSEMOVE, MPFROM2SHORT(5, 6), 0);
    WinPostMsg(right, WM_MOUSEMOVE, MPFROM2SHORT(7, 8), 0);
    thread.pumpPending();
    // The move posted before subclassing left no entry, so exactly these two remain, in the order
    // posted.
    EXPECT_EQ(moves, (std::vector<Move>{{left, 5, 6}, {right, 7, 8}}));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), kSword) << "the old procedure did not reset it";
}

TEST_F(ContainerPanes, TheContainersOwnAreaShowsTheArrow)
{
    split(200);
    oldLeft = WinSubclassWindow(findChild(WC_CNR_LEFTPANE), leftProc);
    oldRight = WinSubclassWindow(findChild(WC_CNR_RIGHTPANE), rightProc);
    WinSetPointer(HWND_DESKTOP, kSword);
    // With the bar at 200, x = 201 falls on it and belongs to neither pane, so the container
    // itself must put the arrow back.
    WinPostMsg(cnr, WM_MOUSEMOVE, MPFROM2SHORT(201, 150), 0);  // over the split bar
    thread.pumpPending();
    EXPECT_TRUE(moves.empty()) << "the record areas hear only what is over them";
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), 0u);
}

TEST_F(ContainerPanes, AClickOnARecordAreaFocusesTheContainer)
{
    // Posted to the pane, yet the focus must land on its parent.
    WinPostMsg(findChild(WC_CNR_RIGHTPANE), PMM_USERFOCUS, 0, 0);
    thread.pumpPending();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), cnr);
}
