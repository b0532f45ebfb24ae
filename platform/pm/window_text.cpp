// Window texts. WinSetWindowText goes through WM_SETWINDOWPARAMS so that a
// control can bound or refuse the text; the default processing stores it.
#include <algorithm>
#include <cstring>

#include "platform/pm/win.h"
#include "platform/pm/window_record.h"

using namespace pm;

BOOL WinSetWindowText(HWND hwnd, PCSZ text)
{
    if (!WinIsWindow(0, hwnd))
        return FALSE;
    // Sending runs a window procedure, so no lock is held here. A null text is sent as an empty
    // one, and the result is whatever the procedure answers.
    return WinSendMsg(hwnd, WM_SETWINDOWPARAMS, MPFROMP(text ? text : ""), 0) ? TRUE : FALSE;
}

LONG WinQueryWindowText(HWND hwnd, LONG bufferSize, char* buffer)
{
    if (!buffer || bufferSize <= 0)
        return 0;
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w) {
        buffer[0] = '\0';
        return 0;
    }
    // Text that is too long is cut to leave room for the terminator: 10 bytes of text in a buffer
    // of 8 give 7 bytes and the result 7.
    size_t n = std::min(w->text.size(), static_cast<size_t>(bufferSize - 1));
    std::memcpy(buffer, w->text.data(), n);
    buffer[n] = '\0';
    return static_cast<LONG>(n);
}

LONG WinQueryWindowTextLength(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    // The terminator is not counted, so a buffer for the whole text needs one byte more.
    return w ? static_cast<LONG>(w->text.size()) : 0;
}

BOOL WinSetDlgItemText(HWND dialog, ULONG id, PCSZ text)
{
    HWND item = WinWindowFromID(dialog, id);
    return item ? WinSetWindowText(item, text) : FALSE;
}

ULONG WinQueryDlgItemText(HWND dialog, ULONG id, LONG bufferSize, char* buffer)
{
    HWND item = WinWindowFromID(dialog, id);
    if (!item) {
        // A missing item still leaves an empty string, so the caller does not read old buffer
        // contents.
        if (buffer && bufferSize > 0)
            buffer[0] = '\0';
        return 0;
    }
    return static_cast<ULONG>(WinQueryWindowText(item, bufferSize, buffer));
}
