// The help window: a standard frame whose client holds a static text with
// the panel and an OK button. OK and Close destroy it; it never ends the
// program's message loop.
#include "platform/pm/help_window.h"

#include <algorithm>

#include "platform/pm/frame.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

constexpr PCSZ helpClientClass = "PmHelpWindow";
constexpr LONG windowWidth = 480;
constexpr LONG windowHeight = 360;
constexpr LONG margin = 8;
constexpr LONG buttonWidth = 80;
constexpr LONG buttonHeight = 28;

// Places the controls with the origin at the bottom left: the button sits centred on the bottom
// edge and the text takes the rest above it. In a client of 470 by 320 the button goes to (195,
// 8), and the text starts at (8, 44) and is 454 by 268.
void layoutClient(HWND client, LONG cx, LONG cy)
{
    if (HWND ok = WinWindowFromID(client, helpWindowOkId)) {
        WinSetWindowPos(ok, 0, (cx - buttonWidth) / 2, margin, buttonWidth, buttonHeight,
                        SWP_MOVE | SWP_SIZE);
    }
    if (HWND text = WinWindowFromID(client, helpWindowTextId)) {
        // The text starts above the button and a margin on either side of it, 8 + 28 + 8 = 44. A
        // client only 40 high would leave 40 - 44 - 8 = -12, which is clamped to 0.
        const LONG bottom = margin + buttonHeight + margin;
        WinSetWindowPos(text, 0, margin, bottom, std::max<LONG>(0, cx - 2 * margin),
                        std::max<LONG>(0, cy - bottom - margin), SWP_MOVE | SWP_SIZE);
    }
}

// Both controls start with no size; layoutClient places them when WM_SIZE arrives. The answer 0 to
// WM_CREATE lets the creation of the client go on.
MRESULT createControls(HWND client)
{
    // A control class that is missing only leaves the window without it.
    WinCreateWindow(client, WC_STATIC, "", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK,
                    0, 0, 0, 0, client, HWND_TOP, helpWindowTextId, nullptr, nullptr);
    WinCreateWindow(client, WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT,
                    0, 0, 0, 0, client, HWND_TOP, helpWindowOkId, nullptr, nullptr);
    return 0;
}

// Destroys the frame, which takes the client and its controls along, so the client handle must not
// be used afterwards.
void closeHelpWindow(HWND client)
{
    WinDestroyWindow(WinQueryWindow(client, QW_PARENT));
}

MRESULT HelpClientProc(HWND client, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        return createControls(client);
    case WM_SIZE:
        layoutClient(client, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
        return 0;
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == helpWindowOkId) {
            closeHelpWindow(client);
        }
        return 0;
    case WM_CLOSE:
        // Default processing would end the message loop of the whole program.
        closeHelpWindow(client);
        return 0;
    default:
        return WinDefWindowProc(client, msg, mp1, mp2);
    }
}

// A caller may hand in a frame it kept after the user closed it, so the handle alone proves
// nothing; the class of its client decides.
bool isHelpWindow(HWND frame)
{
    HWND client = frame ? WinWindowFromID(frame, FID_CLIENT) : 0;
    char className[32] = "";
    return client && WinQueryClassName(client, sizeof className, className) > 0 &&
           std::string(className) == helpClientClass;
}

// A standard frame as WinCreateStdWindow makes one, but with an owner.
HWND createHelpFrame(HWND owner, const std::string& title)
{
    // An owner that is gone by now costs the help window its owner, not its creation.
    if (owner && !WinIsWindow(0, owner)) {
        owner = 0;
    }
    const HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, title.c_str(), 0, 0, 0, 0, 0, owner,
                                       HWND_TOP, 0, nullptr, nullptr);
    if (!frame) {
        return 0;
    }
    // Destroying the frame also removes whatever controls were already made in it.
    if (!createFrameControls(frame, FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER, NULLHANDLE, 0) ||
        !WinCreateWindow(frame, helpClientClass, nullptr, WS_VISIBLE, 0, 0, 0, 0, frame,
                         HWND_BOTTOM, FID_CLIENT, nullptr, nullptr)) {
        WinDestroyWindow(frame);
        return 0;
    }
    return frame;
}

HWND createHelpWindow(HWND owner, const std::string& title)
{
    WinRegisterClass(0, helpClientClass, HelpClientProc, CS_SIZEREDRAW, 0);
    const HWND frame = createHelpFrame(owner, title);
    if (!frame) {
        return 0;
    }
    // On a screen of 1024 by 768 this gives (272, 204); a screen smaller than the window gives 0
    // instead of a negative position.
    const LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - windowWidth) / 2;
    const LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - windowHeight) / 2;
    WinSetWindowPos(frame, HWND_TOP, std::max<LONG>(0, x), std::max<LONG>(0, y), windowWidth,
                    windowHeight, SWP_MOVE | SWP_SIZE | SWP_ZORDER);
    return frame;
}

}  // namespace

// A reused window keeps its title, owner, place and size; only its text is replaced.
HWND showHelpWindow(HWND frame, HWND owner, const std::string& title, const std::string& heading,
                    const std::string& text)
{
    if (!isHelpWindow(frame)) {
        frame = createHelpWindow(owner, title);
        if (!frame) {
            return 0;
        }
    }
    HWND client = WinWindowFromID(frame, FID_CLIENT);
    WinSetDlgItemText(client, helpWindowTextId, (heading + "\n\n" + text).c_str());
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    return frame;
}

}  // namespace pm
