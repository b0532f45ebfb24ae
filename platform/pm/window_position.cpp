// Position, size, stacking, visibility, enabled state and system values.
#include <algorithm>

#include "platform/pm/backend.h"
#include "platform/pm/win.h"
#include "platform/pm/window_record.h"

using namespace pm;

namespace {
// Positions and sizes are kept within what a drawing back end can take
// (Qt's largest widget size), so that no caller's value can make the sums
// and differences of a window's edges overflow.
constexpr LONG kCoordinateLimit = (1 << 24) - 1;

// Sizes pass 0 as the lowest value, positions the negative limit: a width of -5 becomes 0, and an
// x of 20000000 becomes 16777215.
LONG limited(LONG value, LONG lowest)
{
    return std::clamp<LONG>(value, lowest, kCoordinateLimit);
}

// What one call changed, gathered by apply() under the lock and read by WinSetWindowPos after its
// release, so that messages can be sent without touching the Window record again. The changes
// field collects the Change* bits for the back end.
struct Outcome {
    bool found = false;
    bool sized = false;
    bool moved = false;
    bool shownChanged = false;
    bool nowVisible = false;
    bool moveNotify = false;
    LONG oldCx = 0, oldCy = 0, newCx = 0, newCy = 0;
    ULONG changes = 0;
};

// Called only when the window is neither minimised nor maximised, so the saved rectangle is always
// the normal one.
void saveRestoreRect(Window& w)
{
    w.restoreX = w.x;
    w.restoreY = w.y;
    w.restoreCx = w.cx;
    w.restoreCy = w.cy;
}

// Makes at most one state change per call, trying minimise, then maximise, then restore; a flag
// whose state already holds falls through to the next. A window at (10, 20) sized 300 by 200,
// maximised in an 800 by 600 parent, becomes (0, 0) and 800 by 600, and a restore brings the first
// rectangle back.
void applyState(Window& w, ULONG flags, Outcome& out)
{
    Window* parent = findWindow(w.parent);
    if ((flags & SWP_MINIMIZE) && !w.minimized) {
        // Going straight from maximised to minimised keeps the rectangle saved earlier; saving
        // here would replace it with the maximised one.
        if (!w.maximized)
            saveRestoreRect(w);
        // Only the state changes: position and size stay as they were, so minimising alone leads
        // to no WM_SIZE or WM_MOVE.
        w.minimized = true;
        w.maximized = false;
        out.changes |= ChangeState;
    } else if ((flags & SWP_MAXIMIZE) && !w.maximized) {
        if (!w.minimized)
            saveRestoreRect(w);
        w.maximized = true;
        w.minimized = false;
        if (parent) {
            w.x = 0;
            w.y = 0;
            w.cx = parent->cx;
            w.cy = parent->cy;
        }
        out.changes |= ChangeState | ChangePosition;
    } else if ((flags & SWP_RESTORE) && (w.minimized || w.maximized)) {
        w.minimized = false;
        w.maximized = false;
        w.x = w.restoreX;
        w.y = w.restoreY;
        w.cx = w.restoreCx;
        w.cy = w.restoreCy;
        out.changes |= ChangeState | ChangePosition;
    }
}

// Children are listed topmost first, so "behind" means later in the list. With A, B, C, putting C
// behind A first leaves A, B and then gives A, C, B.
void applyZOrder(Window& w, HWND insertBehind, Outcome& out)
{
    Window* parent = findWindow(w.parent);
    if (!parent)
        return;
    auto& list = parent->children;
    list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
    // Searched after the erase, which would invalidate an earlier iterator. A window asked to go
    // behind itself is therefore not found and goes to the top, like one given an unknown sibling.
    auto sibling = std::find(list.begin(), list.end(), insertBehind);
    if (insertBehind == HWND_BOTTOM)
        list.push_back(w.hwnd);
    else if (insertBehind == HWND_TOP || sibling == list.end())
        list.insert(list.begin(), w.hwnd);
    else
        list.insert(sibling + 1, w.hwnd);
    out.changes |= ChangeZOrder;
}

// Does all the state changes of WinSetWindowPos under one lock and sends nothing, since window
// procedures must not be called with the lock held. An unknown handle or the desktop leaves found
// false and changes nothing.
Outcome apply(HWND hwnd, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG flags)
{
    Outcome out;
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w || isDesktop(hwnd))
        return out;
    out.found = true;
    // The old values are taken before applyState, so that a maximise or restore is reported as a
    // size or move too.
    out.oldCx = w->cx;
    out.oldCy = w->cy;
    LONG oldX = w->x, oldY = w->y;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;

    // The state comes first, so an explicit position or size in the same call overrides it:
    // SWP_RESTORE with SWP_MOVE gives the saved size at the new place.
    applyState(*w, flags, out);
    if (flags & SWP_MOVE) {
        w->x = limited(x, -kCoordinateLimit);
        w->y = limited(y, -kCoordinateLimit);
    }
    if (flags & SWP_SIZE) {
        w->cx = limited(cx, 0);
        w->cy = limited(cy, 0);
    }
    if (flags & SWP_SHOW)
        w->style |= WS_VISIBLE;
    // Tested after SWP_SHOW, so hiding wins when both flags are given.
    if (flags & SWP_HIDE)
        w->style &= ~WS_VISIBLE;
    if (flags & SWP_ZORDER)
        applyZOrder(*w, insertBehind, out);

    out.newCx = w->cx;
    out.newCy = w->cy;
    // Compares the stored, limited values rather than the flags, so SWP_SIZE with the present size
    // sends no WM_SIZE.
    out.sized = out.newCx != out.oldCx || out.newCy != out.oldCy;
    out.moved = w->x != oldX || w->y != oldY;
    out.nowVisible = (w->style & WS_VISIBLE) != 0;
    out.shownChanged = out.nowVisible != wasVisible;
    out.moveNotify = w->windowClass && (w->windowClass->style & CS_MOVENOTIFY);
    if (out.sized || out.moved)
        out.changes |= ChangePosition;
    if (out.shownChanged)
        out.changes |= ChangeVisibility;
    return out;
}
}  // namespace

// The lock taken by apply() is free again by the time messages go out. The window hears of its
// size, move and visibility in that order, then the back end is told, and activation comes last.
BOOL WinSetWindowPos(HWND hwnd, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG flags)
{
    Outcome out = apply(hwnd, insertBehind, x, y, cx, cy, flags);
    if (!out.found)
        return FALSE;
    if (out.sized)
        WinSendMsg(hwnd, WM_SIZE,
                   MPFROM2SHORT(static_cast<USHORT>(out.oldCx), static_cast<USHORT>(out.oldCy)),
                   MPFROM2SHORT(static_cast<USHORT>(out.newCx), static_cast<USHORT>(out.newCy)));
    if (out.moved && out.moveNotify)
        WinSendMsg(hwnd, WM_MOVE, 0, 0);
    if (out.shownChanged)
        WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT(out.nowVisible ? TRUE : FALSE), 0);
    // The procedures just called may have destroyed the window, so it is looked up again before
    // the back end hears of it.
    if (out.changes && haveBackend() && WinIsWindow(0, hwnd))
        backend().windowChanged(hwnd, out.changes);
    if (flags & SWP_ACTIVATE)
        WinSetActiveWindow(HWND_DESKTOP, hwnd);
    return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, SWP* swp)
{
    if (!swp)
        return FALSE;
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w)
        return FALSE;
    swp->fl = (w->minimized ? SWP_MINIMIZE : 0) | (w->maximized ? SWP_MAXIMIZE : 0) |
              ((w->style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE);
    swp->x = w->x;
    swp->y = w->y;
    swp->cx = w->cx;
    swp->cy = w->cy;
    swp->hwnd = hwnd;
    // Called with windowLock() held, which works because the lock is recursive.
    swp->hwndInsertBehind = WinQueryWindow(hwnd, QW_PREV);
    return TRUE;
}

BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect)
{
    if (!rect)
        return FALSE;
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w)
        return FALSE;
    *rect = RECTL{0, 0, w->cx, w->cy};
    return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL show)
{
    // Neither SWP_MOVE, SWP_SIZE nor SWP_ZORDER is passed, so the zeros are ignored.
    return WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, show ? SWP_SHOW : SWP_HIDE);
}

BOOL WinIsWindowVisible(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w)
        return FALSE;
    // A window counts as visible only if its ancestors below the desktop are too; one hidden
    // parent is enough for FALSE. The desktop itself skips the loop and gives TRUE.
    for (; w && !isDesktop(w->hwnd); w = findWindow(w->parent))
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    return TRUE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL enable)
{
    bool changed = false;
    {
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(hwnd);
        if (!w)
            return FALSE;
        bool wasEnabled = !(w->style & WS_DISABLED);
        if (enable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        // The cast makes any nonzero value count as TRUE, so a repeated enable sends no second
        // WM_ENABLE.
        changed = wasEnabled != static_cast<bool>(enable);
    }
    // Outside the lock's block, as WM_ENABLE runs a window procedure, which may also destroy the
    // window before the back end is told.
    if (changed) {
        WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(enable ? TRUE : FALSE), 0);
        if (haveBackend() && WinIsWindow(0, hwnd))
            backend().windowChanged(hwnd, ChangeEnabled);
    }
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    // Looks at the window's own style only; unlike visibility, a disabled parent does not count.
    // An unknown handle gives FALSE.
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Screen sizes come from the back end and are 0 while there is none, the same answer as for an
// unknown index.
LONG WinQuerySysValue(HWND, LONG index)
{
    switch (index) {
    case SV_CXSCREEN:
        return haveBackend() ? backend().screenWidth() : 0;
    case SV_CYSCREEN:
        return haveBackend() ? backend().screenHeight() : 0;
    case SV_CXPOINTER:
    case SV_CYPOINTER:
        return 32;
    default:
        return 0;
    }
}
