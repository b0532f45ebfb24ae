// The frame window: its frame controls, the standard window, and how it passes
// commands and the user's moves on.
#include "platform/pm/frame.h"

#include <algorithm>

#include "platform/pm/backend.h"
#include "platform/pm/help/help_internal.h"
#include "platform/pm/win.h"

namespace pm {

namespace {
// Call with the window lock held and finish with the result before releasing it, since the state
// belongs to the window's record. Null when the window is gone or its control state is of another
// kind.
FrameState* frameState(HWND frame)
{
    Window* w = findWindow(frame);
    return w ? dynamic_cast<FrameState*>(w->control.get()) : nullptr;
}

MRESULT frameCreate(HWND frame)
{
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(frame);
    // State that is already attached stays. createFrameControls needs this state and fails without
    // it.
    if (w && !w->control)
        w->control = std::make_unique<FrameState>();
    return 0;
}

MRESULT frameSetText(HWND frame, MPARAM mp1, MPARAM mp2)
{
    // The frame stores its own text first and the title bar control then gets the same string, so
    // the two agree. The sender gets the result of the frame's own store.
    MRESULT stored = WinDefWindowProc(frame, WM_SETWINDOWPARAMS, mp1, mp2);
    if (HWND title = WinWindowFromID(frame, FID_TITLEBAR))
        WinSetWindowText(title, static_cast<const char*>(PVOIDFROMMP(mp1)));
    return stored;
}

// Commands go to the client; a frame without one (a dialog) keeps them.
MRESULT frameForward(HWND frame, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (HWND client = WinWindowFromID(frame, FID_CLIENT))
        return WinSendMsg(client, msg, mp1, mp2);
    return WinDefWindowProc(frame, msg, mp1, mp2);
}

MRESULT frameSysCommand(HWND frame, MPARAM mp1)
{
    // A frame disabled behind a modal dialog takes no commands from its title
    // bar until the dialog has gone.
    if (!WinIsWindowEnabled(frame))
        return 0;
    USHORT command = SHORT1FROMMP(mp1);
    switch (command) {
    case SC_CLOSE: {
        HWND client = WinWindowFromID(frame, FID_CLIENT);
        // Posted rather than sent, so the close is handled after this command has returned and the
        // frame is not destroyed in the middle of it.
        WinPostMsg(client ? client : frame, WM_CLOSE, 0, 0);
        return 0;
    }
    case SC_MINIMIZE:
        // Only the state flag is passed, so the zeros are not taken as a position or size.
        WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
        return 0;
    case SC_RESTORE:
        WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE);
        return 0;
    case SC_HELPEXTENDED:
    case SC_HELPKEYS:
    case SC_HELPINDEX:
        helpSystemCommand(frame, command);
        return 0;
    default:
        return 0;
    }
}

MRESULT frameClose(HWND frame, MPARAM mp1, MPARAM mp2)
{
    // The client decides whether to close, just as it does for SC_CLOSE. Only a frame without a
    // client falls back to the default handling.
    if (HWND client = WinWindowFromID(frame, FID_CLIENT))
        return WinSendMsg(client, WM_CLOSE, mp1, mp2);
    return WinDefWindowProc(frame, WM_CLOSE, mp1, mp2);
}

MRESULT frameUserState(HWND frame, MPARAM mp1)
{
    // Other bits in the message are dropped, so a sender cannot move, size or hide the frame this
    // way. With none of the three set, nothing happens.
    ULONG state = LONGFROMMP(mp1) & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE);
    if (state)
        WinSetWindowPos(frame, 0, 0, 0, 0, 0, state);
    return 0;
}
}  // namespace

MRESULT TitleBarWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT FrameWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        return frameCreate(hwnd);
    case WM_SIZE:
        formatFrame(hwnd);
        return 0;
    case WM_SETWINDOWPARAMS:
        return frameSetText(hwnd, mp1, mp2);
    case WM_COMMAND:
    case WM_CONTROL:
        return frameForward(hwnd, msg, mp1, mp2);
    case WM_HELP:
        return frameForward(hwnd, msg, mp1, mp2);
    case WM_SYSCOMMAND:
        return frameSysCommand(hwnd, mp1);
    case WM_CLOSE:
        return frameClose(hwnd, mp1, mp2);
    case WM_CHAR:
        return FALSE;  // a key nobody used stops at the frame
    case PMM_USERMOVE:
        // The cast brings back the sign: a frame dragged to x = -10, partly off the left edge,
        // arrives as 0xFFFFFFF6.
        WinSetWindowPos(hwnd, 0, static_cast<LONG>(LONGFROMMP(mp1)), static_cast<LONG>(LONGFROMMP(mp2)), 0, 0,
                        SWP_MOVE);
        return 0;
    case PMM_USERSIZE:
        WinSetWindowPos(hwnd, 0, 0, 0, static_cast<LONG>(LONGFROMMP(mp1)), static_cast<LONG>(LONGFROMMP(mp2)),
                        SWP_SIZE);
        return 0;
    case PMM_USERSTATE:
        return frameUserState(hwnd, mp1);
    // The space around the client has changed although the frame's size has not, so no WM_SIZE
    // would bring the new layout.
    case PMM_FRAMEMARGINS:
        formatFrame(hwnd);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

BOOL createFrameControls(HWND frame, ULONG frameFlags, HMODULE module, ULONG resourceId)
{
    const MenuResource* menu = nullptr;
    const AccelTableResource* accel = nullptr;
    HPOINTER icon = 0;
    // All resources are looked up before anything is changed, so a missing one fails with no
    // control created. A failure further down can leave some controls behind; WinCreateStdWindow
    // then destroys the whole frame.
    if ((frameFlags & FCF_MENU) && !(menu = findMenu(module, resourceId)))
        return FALSE;
    if ((frameFlags & FCF_ACCELTABLE) && !(accel = findAccelTable(module, resourceId)))
        return FALSE;
    if ((frameFlags & FCF_ICON) && !(icon = WinLoadPointer(HWND_DESKTOP, module, resourceId)))
        return FALSE;
    {
        // The lock covers just these fields and ends before the child windows are created, because
        // creating them runs window procedures.
        WindowLockGuard lock(windowLock());
        FrameState* state = frameState(frame);
        if (!state)
            return FALSE;
        state->frameFlags = frameFlags;
        state->accelTable = accel;
        state->icon = icon;
    }
    if (frameFlags & FCF_TITLEBAR) {
        char title[256];
        WinQueryWindowText(frame, sizeof title, title);
        if (!WinCreateWindow(frame, WC_TITLEBAR, title, WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP, FID_TITLEBAR,
                             nullptr, nullptr))
            return FALSE;
    }
    if (menu && !WinCreateWindow(frame, WC_MENU, nullptr, WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP, FID_MENU,
                                 menu, nullptr))
        return FALSE;
    if (haveBackend())
        backend().windowChanged(frame, ChangeStyle);
    // The controls were created with no size and get their place here. In WinCreateStdWindow the
    // client does not exist yet at this point; a later layout, such as the one for WM_SIZE, places
    // it.
    formatFrame(frame);
    return TRUE;
}

// The menu along the top and the client below it, inside what the window
// manager draws around the frame.
void formatFrame(HWND frame)
{
    RECTL rect;
    if (!WinQueryWindowRect(frame, &rect))
        return;
    const FrameMargins margins = haveBackend() ? backend().frameMargins(frame) : FrameMargins{};
    // The origin is at the bottom left and y grows upwards. A 400 by 300 frame with margins of 4
    // at the left, right and bottom and 24 at the top leaves x 4 to 396 and y 4 to 276. A menu 20
    // high then sits at y 256, and the client gets y 4 with a height of 252.
    rect.xLeft += margins.left;
    // Keeps the width from going negative in a frame narrower than its margins: with a width of 5
    // and margins of 4 and 4, both edges end at 4.
    rect.xRight = std::max(rect.xLeft, rect.xRight - margins.right);
    rect.yBottom += margins.bottom;
    rect.yTop = std::max(rect.yBottom, rect.yTop - margins.top);
    const LONG width = rect.xRight - rect.xLeft;
    HWND menu = WinWindowFromID(frame, FID_MENU);
    HWND client = WinWindowFromID(frame, FID_CLIENT);
    LONG menuHeight = (menu && haveBackend()) ? backend().menuBarHeight(menu) : 0;
    // In a very low frame the menu takes all the height there is and the client gets 0, not a
    // negative height.
    menuHeight = std::min(menuHeight, rect.yTop - rect.yBottom);
    if (menu)
        WinSetWindowPos(menu, 0, rect.xLeft, rect.yTop - menuHeight, width, menuHeight, SWP_MOVE | SWP_SIZE);
    if (client)
        WinSetWindowPos(client, 0, rect.xLeft, rect.yBottom, width, rect.yTop - menuHeight - rect.yBottom,
                        SWP_MOVE | SWP_SIZE);
}

// Climbs parents until the next one is the desktop, so a control in a client gives the frame
// around both. Owners are not followed: a dialog owned by a frame but placed on the desktop gives
// itself.
HWND frameOf(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    while (w && !isDesktop(w->parent)) {
        Window* parent = findWindow(w->parent);
        if (!parent)
            break;
        w = parent;
    }
    return w && !isDesktop(w->hwnd) ? w->hwnd : 0;
}

}  // namespace pm

using namespace pm;

HWND WinCreateStdWindow(HWND parent, ULONG frameStyle, ULONG* frameFlags, PCSZ clientClass, PCSZ title,
                        ULONG clientStyle, HMODULE resources, ULONG resourceId, HWND* client)
{
    ULONG flags = frameFlags ? *frameFlags : 0;
    // Cleared first, so the caller reads 0 after any failure and also when no client class was
    // given.
    if (client)
        *client = 0;
    // Created hidden even if WS_VISIBLE was asked for, so that the controls, client and position
    // are in place before the frame is shown at the end.
    HWND frame = WinCreateWindow(parent, WC_FRAME, title, frameStyle & ~WS_VISIBLE, 0, 0, 0, 0, 0, HWND_TOP,
                                 resourceId, nullptr, nullptr);
    if (!frame)
        return 0;
    if (!createFrameControls(frame, flags, resources, resourceId)) {
        WinDestroyWindow(frame);
        return 0;
    }
    if (clientClass && *clientClass) {
        HWND made = WinCreateWindow(frame, clientClass, nullptr, clientStyle, 0, 0, 0, 0, frame, HWND_BOTTOM,
                                    FID_CLIENT, nullptr, nullptr);
        if (!made) {
            // Destroying the frame takes the controls already created with it, since they are its
            // children.
            WinDestroyWindow(frame);
            return 0;
        }
        if (client)
            *client = made;
    }
    if (flags & FCF_SHELLPOSITION) {
        // Where the shell would put a new window: an eighth in from the corner.
        LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
        LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        // On a 1920 by 1080 screen this gives a frame of 1440 by 810 at (240, 135), with an eighth
        // left free on each side.
        WinSetWindowPos(frame, 0, cx / 8, cy / 8, cx * 3 / 4, cy * 3 / 4, SWP_MOVE | SWP_SIZE);
    }
    if (frameStyle & WS_VISIBLE)
        WinShowWindow(frame, TRUE);
    return frame;
}
