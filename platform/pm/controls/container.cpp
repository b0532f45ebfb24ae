// The container's window procedure: creation with its two record areas, their
// layout on a size, and the dispatch of every container message to its helper.
#include "platform/pm/controls/container_state.h"

#include "platform/base/zeroed_block.h"
#include "platform/pm/win.h"

namespace pm {

// Attaches a ContainerState to the window record on WM_CREATE and creates the two pane windows;
// after that it looks the state up by window handle for each message and passes it, with the
// message parameters unpacked, to a helper. While no state is attached, messages go to
// WinDefWindowProc. The panes hold no state here: they send keys and focus back to their parent.
// Destroying the state releases the record blocks and the columns it still holds.
ContainerState::~ContainerState()
{
    // Every record still alive, inserted or not, goes with its block.
    for (RecordBlock* block : recordBlocks) {
        // Blocks are built by placement new in memory from allocateZeroedBlock, so the destructor
        // is run by hand and the memory goes back through freeZeroedBlock; delete would not match.
        block->~RecordBlock();
        base::freeZeroedBlock(block);
    }
    for (PFIELDINFO column : columns)
        delete column;
    // Insertion moves a column from looseColumns to columns, so a pointer is in one list at a time
    // and is deleted once.
    for (PFIELDINFO column : looseColumns)
        delete column;
}

ContainerState* containerOf(HWND hwnd)
{
    // The lock covers the lookup alone; the caller uses the pointer after it is released.
    WindowLockGuard lock(windowLock());
    return controlState<ContainerState>(hwnd);
}

namespace {

MRESULT Container_Create(HWND hwnd)
{
    {
        // The inner scope drops the lock before the panes are created, since WinCreateWindow runs
        // window procedures.
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(hwnd);
        // TRUE from WM_CREATE makes the window's creation fail.
        if (!w)
            return TRUE;
        auto state = std::make_unique<ContainerState>();
        state->hwnd = hwnd;
        w->control = std::move(state);
    }
    // The record areas are real windows, so a program can find them by class
    // and subclass them; they are laid out whenever the container's size or
    // split changes.
    HWND left = WinCreateWindow(hwnd, WC_CNR_LEFTPANE, "", WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_BOTTOM,
                                CID_CNRLEFTPANE, nullptr, nullptr);
    HWND right = WinCreateWindow(hwnd, WC_CNR_RIGHTPANE, "", WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_BOTTOM,
                                 CID_CNRRIGHTPANE, nullptr, nullptr);
    if (!left || !right)
        return TRUE;
    // Looked up again because the local pointer was moved into the window record, and creating the
    // panes ran other code in between.
    ContainerState* state = containerOf(hwnd);
    if (!state)
        return TRUE;
    // The panes were created with zero size. Their handles must be stored before layoutPanes runs,
    // because it skips a pane whose handle is null.
    state->leftPane = left;
    state->rightPane = right;
    layoutPanes(*state);
    return 0;
}

}  // namespace

MRESULT ContainerWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Handled ahead of the lookup, as there is no state to find yet.
    if (msg == WM_CREATE)
        return Container_Create(hwnd);
    ContainerState* state = containerOf(hwnd);
    if (!state)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    ContainerState& s = *state;
    switch (msg) {
    case WM_SIZE:
        layoutPanes(s);
        return 0;
    case WM_CHAR:
        // Container_Char calls WinDefWindowProc itself for keys it does not use, so its result is
        // final.
        return Container_Char(s, mp1, mp2);

    case CM_ALLOCRECORD:
        return Container_AllocRecord(s, LONGFROMMP(mp1), SHORT1FROMMP(mp2));
    case CM_FREERECORD:
        return Container_FreeRecord(s, static_cast<PRECORDCORE*>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2));
    case CM_INSERTRECORD:
        return Container_InsertRecord(s, static_cast<PRECORDCORE>(PVOIDFROMMP(mp1)),
                                      static_cast<const RECORDINSERT*>(PVOIDFROMMP(mp2)));
    case CM_REMOVERECORD:
        // The low half of mp2 is the count and the high half the flags. A count of 0 with CMA_FREE
        // empties the container and frees each record it removed.
        return Container_RemoveRecord(s, static_cast<PRECORDCORE*>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2),
                                      SHORT2FROMMP(mp2));
    case CM_QUERYRECORD:
        return Container_QueryRecord(s, static_cast<PRECORDCORE>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2));
    case CM_SORTRECORD:
        return Container_SortRecord(s, reinterpret_cast<PFNCNRSORT>(mp1), PVOIDFROMMP(mp2));
    case CM_FILTER:
        return Container_Filter(s, reinterpret_cast<PFNCNRFILTER>(mp1), PVOIDFROMMP(mp2));
    case CM_QUERYSHOWNCOUNT:
        return Container_QueryShownCount(s);
    case CM_INVALIDATERECORD:
        return Container_InvalidateRecord(s, static_cast<PRECORDCORE*>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2),
                                          SHORT2FROMMP(mp2));

    case CM_ALLOCDETAILFIELDINFO:
        return Container_AllocDetailFieldInfo(s, SHORT1FROMMP(mp1));
    case CM_INSERTDETAILFIELDINFO:
        return Container_InsertDetailFieldInfo(s, static_cast<PFIELDINFO>(PVOIDFROMMP(mp1)),
                                               static_cast<const FIELDINFOINSERT*>(PVOIDFROMMP(mp2)));
    case CM_QUERYDETAILFIELDINFO:
        return Container_QueryDetailFieldInfo(s, static_cast<PFIELDINFO>(PVOIDFROMMP(mp1)),
                                              SHORT1FROMMP(mp2));
    case CM_INVALIDATEDETAILFIELDINFO:
        return Container_InvalidateDetailFieldInfo(s);
    case CM_FREEDETAILFIELDINFO:
        return Container_FreeDetailFieldInfo(s, static_cast<PFIELDINFO*>(PVOIDFROMMP(mp1)),
                                             SHORT1FROMMP(mp2));

    case CM_QUERYCNRINFO:
        return Container_QueryCnrInfo(s, static_cast<CNRINFO*>(PVOIDFROMMP(mp1)), LONGFROMMP(mp2));
    case CM_SETCNRINFO:
        return Container_SetCnrInfo(s, static_cast<const CNRINFO*>(PVOIDFROMMP(mp1)), LONGFROMMP(mp2));

    case CM_QUERYRECORDEMPHASIS:
        return Container_QueryRecordEmphasis(s, static_cast<PRECORDCORE>(PVOIDFROMMP(mp1)),
                                             SHORT1FROMMP(mp2));
    case CM_SETRECORDEMPHASIS:
        // Any nonzero low half turns the emphasis on; the high half is the mask of CRA_ bits to
        // change.
        return Container_SetRecordEmphasis(s, static_cast<PRECORDCORE>(PVOIDFROMMP(mp1)),
                                           SHORT1FROMMP(mp2) != 0, SHORT2FROMMP(mp2));

    // These carry a row among the shown records, not an index in item order. If a filter hides the
    // first record, row 0 is the second one.
    case PMM_CNRSELECT:
        return Container_UserSelect(s, LONGFROMMP(mp1));
    case PMM_CNROPEN:
        return Container_UserOpen(s, LONGFROMMP(mp1));
    case PMM_CNRTITLECLICK:
        return Container_UserTitleClick(s, LONGFROMMP(mp1));
    case PMM_CNRSPLITBAR:
        // The cast restores the sign: 0xFFFFFFFB becomes -5, which Container_UserSplitBar then
        // raises to 0.
        return Container_UserSplitBar(s, static_cast<LONG>(LONGFROMMP(mp1)));
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The record areas: the container draws them and handles their keys; a
// program may subclass them (the mouse pointer over them, for one).
MRESULT ContainerPaneWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CHAR:
        // Sent rather than posted, so the container's answer on whether it used the key goes back
        // to the pane's caller.
        return WinSendMsg(WinQueryWindow(hwnd, QW_PARENT), WM_CHAR, mp1, mp2);
    case PMM_USERFOCUS:
        // The container takes the focus itself, so later keys reach it directly.
        WinSetFocus(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT));
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm
