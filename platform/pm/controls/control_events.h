// What the controls share: telling
// their owner, and whether the user may act on them.
#pragma once

#include "platform/pm/win.h"
#include "platform/pm/window_record.h"

namespace pm {

// WM_CONTROL (id, code) with the notification's data as mp2, sent to the
// control's owner. Call without windowLock() held: the owner answers at once.
inline void notifyOwner(HWND hwnd, USHORT code, MPARAM data)
{
    HWND owner = 0;
    USHORT id = 0;
    {
        WindowLockGuard lock(windowLock());
        const Window* w = findWindow(hwnd);
        if (!w)
            return;
        owner = w->owner;
        id = w->id;
    }
    if (owner)
        WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), data);
}

// The same with the control's own handle as the data, as most notifications have.
inline void notifyOwner(HWND hwnd, USHORT code)
{
    notifyOwner(hwnd, code, MPFROMHWND(hwnd));
}

// User input counts only while the control and every window above it are
// enabled; the program's own messages work regardless.
inline bool enabledForUser(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    for (const Window* w = findWindow(hwnd); w && !isDesktop(w->hwnd); w = findWindow(w->parent)) {
        if (w->style & WS_DISABLED)
            return false;
    }
    return findWindow(hwnd) != nullptr;
}

// A key press (not a release) with neither Ctrl nor Alt held.
inline bool plainKeyDown(USHORT flags)
{
    return !(flags & (KC_KEYUP | KC_CTRL | KC_ALT));
}

}  // namespace pm
