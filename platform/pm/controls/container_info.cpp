// The container's settings (CNRINFO) and the place of its two record areas,
// which follows the split bar.
#include <algorithm>
#include <cstring>

#include "platform/pm/controls/container_state.h"
#include "platform/pm/controls/control_changed.h"
#include "platform/pm/win.h"

namespace pm {

// Works out where the two panes lie from the container's width and split position, moves their
// windows there, and copies settings in and out through CNRINFO. containerPaneLayout is arithmetic
// alone; layoutPanes feeds it the current window size. Container_SetCnrInfo and
// Container_UserSplitBar change the state under the window lock, release it, then lay out the
// panes where needed and call controlChanged.
PaneLayout containerPaneLayout(const ContainerState& state, LONG cx)
{
    cx = std::max<LONG>(cx, 0);
    if (!state.lastLeftColumn)
        return PaneLayout{cx, cx, 0};  // every column in one pane
    // A negative splitBar means no position is set, and the split falls in the middle: 150 for a
    // width of 300.
    LONG split = state.splitBar >= 0 ? state.splitBar : cx / 2;
    // The inner max keeps the upper bound from dropping below 0, which std::clamp requires. With a
    // width of 300 and splitBar at 400, the split stops one bar width short of 300 and the right
    // pane gets width 0.
    split = std::clamp<LONG>(split, 0, std::max<LONG>(cx - kContainerSplitBarWidth, 0));
    // In a container narrower than the bar this holds rightX at cx, so the right width cannot go
    // negative.
    const LONG rightX = std::min(split + kContainerSplitBarWidth, cx);
    return PaneLayout{split, rightX, cx - rightX};
}

void layoutPanes(ContainerState& state)
{
    SWP swp{};
    if (!WinQueryWindowPos(state.hwnd, &swp))
        return;
    PaneLayout layout;
    bool split;
    {
        // The layout is copied out under the lock and the windows are moved after it is released,
        // since WinSetWindowPos runs window procedures.
        WindowLockGuard lock(windowLock());
        layout = containerPaneLayout(state, swp.cx);
        split = state.lastLeftColumn != nullptr;
    }
    const ULONG flags = SWP_MOVE | SWP_SIZE;
    if (state.leftPane)
        WinSetWindowPos(state.leftPane, 0, 0, 0, layout.leftCx, swp.cy, flags);
    // Without a split there is no right pane to show.
    if (state.rightPane)
        WinSetWindowPos(state.rightPane, 0, layout.rightX, 0, layout.rightCx, swp.cy,
                        flags | (split ? SWP_SHOW : SWP_HIDE));
}

MRESULT Container_QueryCnrInfo(ContainerState& state, CNRINFO* info, ULONG size)
{
    if (!info || size == 0)
        return 0;
    CNRINFO all{};
    all.cb = sizeof(CNRINFO);
    all.pSortRecord = state.sortRecord;
    all.pFieldInfoLast = state.lastLeftColumn;
    all.pFieldInfoObject = state.objectColumn;
    // Points into the state's own title, so it holds only until the title is next changed.
    all.pszCnrTitle = state.title.empty() ? nullptr : state.title.data();
    all.flWindowAttr = state.windowAttr;
    all.ptlOrigin = state.origin;
    all.cDelta = state.delta;
    all.cRecords = static_cast<ULONG>(state.records.size());
    all.xVertSplitbar = state.splitBar;
    // A caller with a shorter structure gets just its leading fields, and the return value says
    // how many bytes were written.
    const ULONG copied = std::min<ULONG>(size, sizeof all);
    std::memcpy(info, &all, copied);
    return copied;
}

MRESULT Container_SetCnrInfo(ContainerState& state, const CNRINFO* info, ULONG fields)
{
    if (!info)
        return FALSE;
    // Checked before any field is stored, so a refused call changes nothing. A null pFieldInfoLast
    // is accepted and removes the split.
    if ((fields & CMA_PFIELDINFOLAST) && info->pFieldInfoLast &&
        std::find(state.columns.begin(), state.columns.end(), info->pFieldInfoLast) == state.columns.end())
        return FALSE;  // the left pane must end at one of its columns
    {
        WindowLockGuard lock(windowLock());
        if (fields & CMA_PSORTRECORD)
            state.sortRecord = info->pSortRecord;
        if (fields & CMA_PFIELDINFOLAST) {
            state.lastLeftColumn = info->pFieldInfoLast;
            ++state.layoutGeneration;
        }
        if (fields & CMA_PFIELDINFOOBJECT)
            state.objectColumn = info->pFieldInfoObject;
        // A null title is stored as an empty one, which Container_QueryCnrInfo reports as null
        // again.
        if (fields & CMA_CNRTITLE)
            state.title = info->pszCnrTitle ? info->pszCnrTitle : "";
        if (fields & CMA_FLWINDOWATTR)
            state.windowAttr = info->flWindowAttr;
        if (fields & CMA_PTLORIGIN)
            state.origin = info->ptlOrigin;
        if (fields & CMA_DELTA)
            state.delta = info->cDelta;
        if (fields & CMA_XVERTSPLITBAR)
            state.splitBar = info->xVertSplitbar;
    }
    if (fields & (CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR))
        layoutPanes(state);
    controlChanged(state.hwnd, ChangeControl);
    return TRUE;
}

// The drawing has moved already; the model follows, so that the record
// areas lie where the user sees them.
MRESULT Container_UserSplitBar(ContainerState& state, LONG x)
{
    {
        WindowLockGuard lock(windowLock());
        // A drag past the left edge is stored as 0, because containerPaneLayout would take -5 for
        // an unset position and split in the middle. The right limit is applied at layout, against
        // the width of that moment.
        state.splitBar = std::max<LONG>(x, 0);
    }
    layoutPanes(state);
    controlChanged(state.hwnd, ChangeControl);
    return 0;
}

}  // namespace pm
