// What a window does with a message its own procedure leaves alone.
#include "platform/pm/backend.h"
#include "platform/pm/frame.h"
#include "platform/pm/help/help_internal.h"
#include "platform/pm/message_queue.h"
#include "platform/pm/win.h"
#include "platform/pm/window_record.h"

using namespace pm;

namespace {
MRESULT storeText(HWND hwnd, MPARAM mp1)
{
    const char* text = static_cast<const char*>(PVOIDFROMMP(mp1));
    {
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(hwnd);
        if (!w)
            return FALSE;
        w->text = text ? text : "";
    }
    if (haveBackend())
        backend().windowChanged(hwnd, ChangeText);
    return TRUE;
}

// Keys a window does not use travel up to its owner (a dialog handles Tab,
// Enter and Escape there), or its parent when it has no owner.
MRESULT passKeyUp(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    HWND up = WinQueryWindow(hwnd, QW_OWNER);
    if (!up)
        up = WinQueryWindow(hwnd, QW_PARENT);
    if (!up || isDesktop(up))
        return FALSE;
    return WinSendMsg(up, WM_CHAR, mp1, mp2);
}

MRESULT closeQueue(HWND hwnd)
{
    std::shared_ptr<MessageQueue> queue;
    {
        WindowLockGuard lock(windowLock());
        if (Window* w = findWindow(hwnd))
            queue = w->queue;
    }
    if (queue)
        WinPostQueueMsg(queue->handle(), WM_QUIT, 0, 0);
    return 0;
}
}  // namespace

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_SETWINDOWPARAMS:
        return storeText(hwnd, mp1);
    case WM_CLOSE:
        return closeQueue(hwnd);
    case WM_CHAR:
        return passKeyUp(hwnd, mp1, mp2);
    case WM_HELP:
        pm::helpRequested(hwnd, mp1, mp2);
        return 0;
    case WM_CONTROLPOINTER:
        return mp2;
    case WM_MOUSEMOVE:
        WinSetPointer(HWND_DESKTOP, 0);  // the system arrow
        return TRUE;
    case PMM_USERFOCUS:
        // The window manager may activate a window that a modal dialog has
        // disabled (when another window closes); the focus stays in the dialog.
        if (WinIsWindowEnabled(hwnd) && WinIsWindowEnabled(pm::frameOf(hwnd)))
            WinSetFocus(HWND_DESKTOP, hwnd);
        return 0;
    default:
        return 0;
    }
}
