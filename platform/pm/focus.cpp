/*
 * Holds the focus window, the active window and the pointer in atomics and sends the messages that
 * go with a change. Setting the focus swaps the handle first, then activates the enclosing frame,
 * then tells the old window and last the new one. Destroying a window clears its handles without
 * sending anything.
 */
#include "platform/pm/focus.h"

#include <atomic>

#include "platform/pm/backend.h"
#include "platform/pm/frame.h"
#include "platform/pm/win.h"
#include "platform/pm/window_record.h"

namespace pm {

namespace {
std::atomic<HWND> focusWindow{0};
std::atomic<HWND> activeWindow{0};
std::atomic<HPOINTER> currentPointer{0};

// A window counts as inside itself. The walk follows parents, not owners, and ends at the desktop.
bool isInside(HWND hwnd, HWND ancestor)
{
    WindowLockGuard lock(windowLock());
    for (Window* w = findWindow(hwnd); w; w = findWindow(w->parent)) {
        if (w->hwnd == ancestor)
            return true;
        if (isDesktop(w->hwnd))
            break;
    }
    return false;
}

void notify(HWND hwnd, ULONG change)
{
    if (hwnd && haveBackend() && WinIsWindow(0, hwnd))
        backend().windowChanged(hwnd, change);
}

void activate(HWND frame)
{
    HWND old = activeWindow.exchange(frame);
    // Activating the frame that is already active sends nothing, so moving the focus between
    // controls of one frame causes no WM_ACTIVATE.
    if (old == frame)
        return;
    if (old)
        WinSendMsg(old, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(frame));
    if (frame)
        WinSendMsg(frame, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(old));
}
}  // namespace

void forgetFocus(HWND hwnd)
{
    HWND focus = focusWindow.load();
    // The focus may be a child of the window being destroyed, so its whole parent chain is tested.
    // The exchange clears it only if it is still the window tested; a focus set meanwhile by
    // another thread stays.
    if (focus && isInside(focus, hwnd))
        focusWindow.compare_exchange_strong(focus, 0);
    HWND active = activeWindow.load();
    if (active == hwnd)
        activeWindow.compare_exchange_strong(active, 0);
}

}  // namespace pm

using namespace pm;

BOOL WinSetFocus(HWND, HWND hwnd)
{
    if (hwnd == HWND_DESKTOP)
        hwnd = 0;
    if (hwnd && !WinIsWindow(0, hwnd))
        return FALSE;
    HWND old = focusWindow.exchange(hwnd);
    if (old == hwnd)
        return TRUE;
    activate(frameOf(hwnd));
    // The activation messages have already run window procedures, which may have destroyed the old
    // window.
    if (old && WinIsWindow(0, old)) {
        WinSendMsg(old, WM_SETFOCUS, MPFROMHWND(hwnd), MPFROMSHORT(FALSE));
        notify(old, ChangeFocus);
    }
    if (hwnd) {
        WinSendMsg(hwnd, WM_SETFOCUS, MPFROMHWND(old), MPFROMSHORT(TRUE));
        notify(hwnd, ChangeFocus);
    }
    return TRUE;
}

HWND WinQueryFocus(HWND)
{
    return focusWindow.load();
}

HWND WinQueryActiveWindow(HWND)
{
    return activeWindow.load();
}

BOOL WinSetActiveWindow(HWND, HWND hwnd)
{
    if (hwnd && !WinIsWindow(0, hwnd))
        return FALSE;
    activate(frameOf(hwnd));
    return TRUE;
}

BOOL WinSetPointer(HWND, HPOINTER pointer)
{
    currentPointer = pointer;
    if (haveBackend())
        backend().setPointer(pointer);
    return TRUE;
}

HPOINTER WinQueryPointer(HWND)
{
    return currentPointer.load();
}
