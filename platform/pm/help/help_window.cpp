// The help window: a standard frame whose client holds a static text with
// the panel, a list box with the panels it links to and an OK button. OK,
// Enter on OK, Escape and Close destroy it; it never ends the program's
// message loop.
#include "platform/pm/help/help_window.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/pm/backend.h"
#include "platform/pm/frame.h"
#include "platform/pm/presparams.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

constexpr PCSZ helpClientClass = "PmHelpWindow";
constexpr LONG windowWidth = 560;
constexpr LONG windowHeight = 520;
constexpr LONG margin = 8;
constexpr LONG buttonWidth = 80;
constexpr LONG buttonHeight = 28;
constexpr LONG fallbackLineHeight = 16;
// Posted to the client to open the selected link once the key or click that
// chose it has been handled.
constexpr ULONG followLinkMessage = WM_USER + 1;

// The client's window words.
struct HelpWindowState {
    HelpWindowSetup setup;
    std::vector<USHORT> links;  // panel of each item of the link list
    HWND focusBefore = 0;       // where the focus was when help was asked for
};

// The link list's own procedure, under ours, kept in the list's window words.
struct LinkListWords {
    PFNWP ownProc = nullptr;
};

HelpWindowState* stateOf(HWND client)
{
    return static_cast<HelpWindowState*>(WinQueryWindowPtr(client, QWL_USER));
}

LONG lineHeight()
{
    if (!haveBackend()) {
        return fallbackLineHeight;
    }
    const FontInfo font = backend().fontInfo(PM_DEFAULT_FONT);
    return std::max<LONG>(1, font.maxAscender + font.maxDescender + font.externalLeading);
}

bool hasLinks(HWND client)
{
    const HelpWindowState* state = stateOf(client);
    return state && !state->links.empty();
}

// OK at the bottom; the link list, when there are links, above it with
// the lower part of the rest; the text on top.
void layoutClient(HWND client, LONG cx, LONG cy)
{
    if (HWND ok = WinWindowFromID(client, helpWindowOkId)) {
        WinSetWindowPos(ok, 0, (cx - buttonWidth) / 2, margin, buttonWidth, buttonHeight,
                        SWP_MOVE | SWP_SIZE);
    }
    const LONG width = std::max<LONG>(0, cx - 2 * margin);
    LONG bottom = margin + buttonHeight + margin;
    if (HWND links = WinWindowFromID(client, helpWindowLinksId)) {
        const bool shown = hasLinks(client);
        const LONG wanted = static_cast<LONG>(shown ? stateOf(client)->links.size() + 1 : 0) * lineHeight();
        const LONG height = std::min(wanted, std::max<LONG>(0, (cy - bottom - margin) * 3 / 5));
        WinSetWindowPos(links, 0, margin, bottom, width, height, SWP_MOVE | SWP_SIZE);
        WinShowWindow(links, shown && height > 0);
        if (shown) {
            bottom += height + margin;
        }
    }
    if (HWND text = WinWindowFromID(client, helpWindowTextId)) {
        WinSetWindowPos(text, 0, margin, bottom, width, std::max<LONG>(0, cy - bottom - margin),
                        SWP_MOVE | SWP_SIZE);
    }
}

void relayout(HWND client)
{
    RECTL rect;
    if (WinQueryWindowRect(client, &rect)) {
        layoutClient(client, rect.xRight, rect.yTop);
    }
}

// A click on a link opens it, as Enter does; the list's own procedure
// selects it first.
MRESULT LinkListProc(HWND list, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* words = static_cast<LinkListWords*>(WinQueryWindowPtr(list, QWL_USER));
    if (!words || !words->ownProc) {
        return WinDefWindowProc(list, msg, mp1, mp2);
    }
    const PFNWP own = words->ownProc;
    if (msg == WM_DESTROY) {
        WinSetWindowPtr(list, QWL_USER, nullptr);
        delete words;
    }
    const MRESULT result = own(list, msg, mp1, mp2);
    if (msg == PMM_USERITEM && result) {
        WinPostMsg(WinQueryWindow(list, QW_OWNER), followLinkMessage, 0, 0);
    }
    return result;
}

MRESULT createControls(HWND client)
{
    WinSetWindowPtr(client, QWL_USER, new HelpWindowState);
    // A control class that is missing only leaves the window without it.
    WinCreateWindow(client, WC_STATIC, "", WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK, 0, 0, 0, 0,
                    client, HWND_TOP, helpWindowTextId, nullptr, nullptr);
    if (HWND links = WinCreateWindow(client, WC_LISTBOX, "", WS_TABSTOP, 0, 0, 0, 0, client, HWND_TOP,
                                     helpWindowLinksId, nullptr, nullptr)) {
        auto* words = new LinkListWords;
        WinSetWindowPtr(links, QWL_USER, words);
        words->ownProc = WinSubclassWindow(links, LinkListProc);
    }
    WinCreateWindow(client, WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 0, 0, 0, 0,
                    client, HWND_TOP, helpWindowOkId, nullptr, nullptr);
    return 0;
}

void destroyState(HWND client)
{
    delete stateOf(client);
    WinSetWindowPtr(client, QWL_USER, nullptr);
}

// The focus goes back to where it was when help was asked for, so that the
// user carries on there.
void closeHelpWindow(HWND client)
{
    const HelpWindowState* state = stateOf(client);
    const HWND back = state ? state->focusBefore : 0;
    WinDestroyWindow(WinQueryWindow(client, QW_PARENT));
    if (back && WinIsWindow(0, back))
        WinSetFocus(HWND_DESKTOP, back);
}

void followSelectedLink(HWND client)
{
    const HelpWindowState* state = stateOf(client);
    const HWND list = WinWindowFromID(client, helpWindowLinksId);
    if (!state || !list || !state->setup.instance) {
        return;
    }
    const SHORT index = SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
    if (index >= 0 && static_cast<std::size_t>(index) < state->links.size()) {
        WinSendMsg(state->setup.instance, HM_DISPLAY_HELP, MPFROMSHORT(state->links[index]),
                   MPFROMSHORT(HM_RESOURCEID));
    }
}

void showUsingHelp(HWND client)
{
    const HelpWindowState* state = stateOf(client);
    if (state && state->setup.instance && state->setup.usingPanel) {
        WinSendMsg(state->setup.instance, HM_DISPLAY_HELP, MPFROMSHORT(state->setup.usingPanel),
                   MPFROMSHORT(HM_RESOURCEID));
    }
}

// Tab goes between the link list (when shown) and OK.
void moveFocus(HWND client)
{
    const HWND ok = WinWindowFromID(client, helpWindowOkId);
    const HWND links = WinWindowFromID(client, helpWindowLinksId);
    const bool onLinks = links && WinQueryFocus(HWND_DESKTOP) == links;
    WinSetFocus(HWND_DESKTOP, !onLinks && links && WinIsWindowVisible(links) ? links : ok);
}

// Keys the controls leave: Escape closes, F1 explains the help window, Tab
// moves on, Enter on OK closes. Enter on a link was taken by the list.
MRESULT clientChar(HWND client, MPARAM mp1, MPARAM mp2)
{
    const USHORT flags = SHORT1FROMMP(mp1);
    if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY) || (flags & (KC_ALT | KC_CTRL))) {
        return FALSE;
    }
    switch (SHORT2FROMMP(mp2)) {
    case VK_ESC:
        closeHelpWindow(client);
        return TRUE;
    case VK_F1:
        showUsingHelp(client);
        return TRUE;
    case VK_TAB:
    case VK_BACKTAB:
        moveFocus(client);
        return TRUE;
    case VK_ENTER:
    case VK_NEWLINE:
        if (WinQueryFocus(HWND_DESKTOP) == WinWindowFromID(client, helpWindowOkId)) {
            closeHelpWindow(client);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

MRESULT clientControl(HWND client, MPARAM mp1)
{
    if (SHORT1FROMMP(mp1) == helpWindowLinksId && SHORT2FROMMP(mp1) == LN_ENTER) {
        WinPostMsg(client, followLinkMessage, 0, 0);
    }
    return 0;
}

MRESULT HelpClientProc(HWND client, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        return createControls(client);
    case WM_DESTROY:
        destroyState(client);
        return 0;
    case WM_SIZE:
        layoutClient(client, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
        return 0;
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == helpWindowOkId) {
            closeHelpWindow(client);
        }
        return 0;
    case WM_CONTROL:
        return clientControl(client, mp1);
    case WM_CHAR:
        return clientChar(client, mp1, mp2);
    case followLinkMessage:
        followSelectedLink(client);
        return 0;
    case WM_CLOSE:
        // Default processing would end the message loop of the whole program.
        closeHelpWindow(client);
        return 0;
    default:
        return WinDefWindowProc(client, msg, mp1, mp2);
    }
}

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
    if (owner && !WinIsWindow(0, owner)) {
        owner = 0;
    }
    const HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, title.c_str(), 0, 0, 0, 0, 0, owner, HWND_TOP,
                                       0, nullptr, nullptr);
    if (!frame) {
        return 0;
    }
    if (!createFrameControls(frame, FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER, NULLHANDLE, 0) ||
        !WinCreateWindow(frame, helpClientClass, nullptr, WS_VISIBLE, 0, 0, 0, 0, frame, HWND_BOTTOM,
                         FID_CLIENT, nullptr, nullptr)) {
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
    const LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - windowWidth) / 2;
    const LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - windowHeight) / 2;
    WinSetWindowPos(frame, HWND_TOP, std::max<LONG>(0, x), std::max<LONG>(0, y), windowWidth, windowHeight,
                    SWP_MOVE | SWP_SIZE | SWP_ZORDER);
    return frame;
}

void showText(HWND client, const HelpPage& page)
{
    const HWND text = WinWindowFromID(client, helpWindowTextId);
    if (!text) {
        return;
    }
    if (page.fixedPitch) {
        WinSetPresParam(text, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(helpFixedPitchFont) + 1),
                        helpFixedPitchFont);
    } else {
        WinRemovePresParam(text, PP_FONTNAMESIZE);
    }
    WinSetWindowText(text, (page.heading + "\n\n" + page.text).c_str());
}

void showLinks(HWND client, const HelpPage& page)
{
    HelpWindowState* state = stateOf(client);
    const HWND list = WinWindowFromID(client, helpWindowLinksId);
    if (!state || !list) {
        return;
    }
    state->links.clear();
    WinSendMsg(list, LM_DELETEALL, 0, 0);
    for (const HelpLink& link : page.links) {
        state->links.push_back(link.panel);
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(link.title.c_str()));
    }
    if (!page.links.empty()) {
        WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    }
}

}  // namespace

HWND showHelpWindow(HWND frame, HWND owner, const HelpWindowSetup& setup, const HelpPage& page)
{
    const bool isNew = !isHelpWindow(frame);
    const HWND focusBefore = WinQueryFocus(HWND_DESKTOP);
    if (isNew) {
        frame = createHelpWindow(owner, setup.title);
        if (!frame) {
            return 0;
        }
    }
    const HWND client = WinWindowFromID(frame, FID_CLIENT);
    if (HelpWindowState* state = stateOf(client)) {
        state->setup = setup;
        if (isNew)
            state->focusBefore = focusBefore;
    }
    showText(client, page);
    showLinks(client, page);
    relayout(client);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    // With links the first is ready for Enter; without, Enter closes.
    const HWND links = WinWindowFromID(client, helpWindowLinksId);
    WinSetFocus(HWND_DESKTOP, links && hasLinks(client) ? links : WinWindowFromID(client, helpWindowOkId));
    return frame;
}

}  // namespace pm
