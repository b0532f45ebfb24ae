// The help window: a standard frame whose client holds the text view, a
// Back button and an OK button. OK, Enter on OK, Escape and Close destroy
// it; it never ends the program's message loop.
#include "platform/pm/help/help_window.h"

#include <algorithm>
#include <vector>

#include "platform/pm/frame.h"
#include "platform/pm/help/help_text_view.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

constexpr PCSZ helpClientClass = "PmHelpWindow";
constexpr LONG windowWidth = 560;
constexpr LONG windowHeight = 520;
constexpr LONG margin = 8;
constexpr LONG buttonWidth = 80;
constexpr LONG buttonHeight = 28;

// A page the window showed, how far it was scrolled and its current link.
struct Visited {
    HelpPage page;
    LONG top = 0;
    SHORT link = -1;
};

// The client's window words.
struct HelpWindowState {
    HelpWindowSetup setup;
    HelpPage page;                 // shown now
    bool showing = false;          // page holds a shown page
    std::vector<Visited> history;  // the pages before it, the last shown last
    HWND focusBefore = 0;          // where the focus was when help was asked for
};

HelpWindowState* stateOf(HWND client)
{
    return static_cast<HelpWindowState*>(WinQueryWindowPtr(client, QWL_USER));
}

HWND control(HWND client, USHORT id)
{
    return WinWindowFromID(client, id);
}

// Back and OK side by side at the bottom, the text above them.
void layoutClient(HWND client, LONG cx, LONG cy)
{
    const LONG buttonsLeft = (cx - 2 * buttonWidth - margin) / 2;
    if (HWND back = control(client, helpWindowBackId))
        WinSetWindowPos(back, 0, buttonsLeft, margin, buttonWidth, buttonHeight, SWP_MOVE | SWP_SIZE);
    if (HWND ok = control(client, helpWindowOkId))
        WinSetWindowPos(ok, 0, buttonsLeft + buttonWidth + margin, margin, buttonWidth, buttonHeight,
                        SWP_MOVE | SWP_SIZE);
    const LONG bottom = margin + buttonHeight + margin;
    if (HWND text = control(client, helpWindowTextId))
        WinSetWindowPos(text, 0, margin, bottom, std::max<LONG>(0, cx - 2 * margin),
                        std::max<LONG>(0, cy - bottom - margin), SWP_MOVE | SWP_SIZE);
}

void relayout(HWND client)
{
    RECTL rect;
    if (WinQueryWindowRect(client, &rect))
        layoutClient(client, rect.xRight, rect.yTop);
}

MRESULT createControls(HWND client)
{
    WinSetWindowPtr(client, QWL_USER, new HelpWindowState);
    registerHelpTextClass();
    // A control class that is missing only leaves the window without it.
    WinCreateWindow(client, WC_HELPTEXT, "", WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, client, HWND_TOP,
                    helpWindowTextId, nullptr, nullptr);
    WinCreateWindow(client, WC_BUTTON, "~Back", WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 0, 0,
                    0, 0, client, HWND_TOP, helpWindowBackId, nullptr, nullptr);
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

// The first link is ready for Enter when it can be seen without scrolling.
void focusText(HWND client)
{
    const HWND text = control(client, helpWindowTextId);
    if (!text) {
        WinSetFocus(HWND_DESKTOP, control(client, helpWindowOkId));
        return;
    }
    WinSetFocus(HWND_DESKTOP, text);
    const HelpTextSnapshot view = helpTextSnapshotOf(text);
    for (const HelpTextLine& line : view.layout.lines) {
        if (line.kind == HelpLineKind::Link) {
            const bool seen = line.y >= view.top && line.y + line.height <= view.top + view.viewHeight;
            WinSendMsg(text, HTM_SETLINK, MPFROMSHORT(static_cast<USHORT>(seen ? line.link : -1)), 0);
            return;
        }
    }
}

void show(HWND client, HelpWindowState& state, const HelpPage& page, LONG top)
{
    state.page = page;
    state.showing = true;
    if (HWND text = control(client, helpWindowTextId))
        WinSendMsg(text, HTM_SETPAGE, MPFROMP(&state.page), MPFROMLONG(static_cast<ULONG>(top)));
    WinEnableWindow(control(client, helpWindowBackId), !state.history.empty());
}

LONG currentTop(HWND client)
{
    const HWND text = control(client, helpWindowTextId);
    return text ? static_cast<LONG>(LONGFROMMR(WinSendMsg(text, HTM_QUERYTOP, 0, 0))) : 0;
}

SHORT currentLink(HWND client)
{
    const HWND text = control(client, helpWindowTextId);
    return text ? static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(text, HTM_QUERYLINK, 0, 0))) : SHORT(-1);
}

// The page shown goes into the history when another takes its place; the
// same panel asked for again (F1 twice) is not a step to go back through.
void remember(HWND client, HelpWindowState& state, const HelpPage& next)
{
    if (!state.showing || state.page == next)
        return;
    state.history.push_back({state.page, currentTop(client), currentLink(client)});
    if (state.history.size() > helpWindowHistoryLength)
        state.history.erase(state.history.begin());
}

void goBack(HWND client)
{
    HelpWindowState* state = stateOf(client);
    if (!state || state->history.empty())
        return;
    const Visited previous = std::move(state->history.back());
    state->history.pop_back();
    show(client, *state, previous.page, previous.top);
    // Back where the user was: the link they followed is the current one.
    const HWND text = control(client, helpWindowTextId);
    if (text && previous.link >= 0) {
        WinSetFocus(HWND_DESKTOP, text);
        WinSendMsg(text, HTM_SETLINK, MPFROMSHORT(static_cast<USHORT>(previous.link)), 0);
    } else {
        focusText(client);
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

void followLink(HWND client, USHORT panel)
{
    const HelpWindowState* state = stateOf(client);
    if (state && state->setup.instance && panel)
        WinSendMsg(state->setup.instance, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMSHORT(HM_RESOURCEID));
}

// The index of the text's last link, -1 when it has none.
SHORT lastLink(HWND text)
{
    SHORT last = -1;
    for (const HelpTextLine& line : helpTextSnapshotOf(text).layout.lines)
        if (line.kind == HelpLineKind::Link)
            last = std::max(last, line.link);
    return last;
}

// The tab order: the text (each of its links), Back while it can go back,
// OK, and round again. The text takes its first or last link as the focus
// comes to it.
void moveFocus(HWND client, bool forward)
{
    const HWND text = control(client, helpWindowTextId);
    const HWND back = control(client, helpWindowBackId);
    const HWND ok = control(client, helpWindowOkId);
    std::vector<HWND> order;
    for (HWND hwnd : {text, back, ok})
        if (hwnd && WinIsWindowEnabled(hwnd))
            order.push_back(hwnd);
    if (order.empty())
        return;
    const auto at = std::find(order.begin(), order.end(), WinQueryFocus(HWND_DESKTOP));
    std::size_t index = at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin());
    index = forward ? (index + 1) % order.size() : (index + order.size() - 1) % order.size();
    WinSetFocus(HWND_DESKTOP, order[index]);
    if (order[index] == text)
        WinSendMsg(text, HTM_SETLINK, MPFROMSHORT(static_cast<USHORT>(forward ? 0 : lastLink(text))), 0);
}

bool isScrollKey(USHORT key)
{
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PAGEUP:
    case VK_PAGEDOWN:
    case VK_HOME:
    case VK_END:
        return true;
    default:
        return false;
    }
}

// Keys the controls leave: Escape closes, F1 explains the help window, Tab
// moves on, Alt+Left and Backspace go back, Enter presses Back or closes,
// the scroll keys scroll the text wherever the focus is.
MRESULT clientChar(HWND client, MPARAM mp1, MPARAM mp2)
{
    const USHORT flags = SHORT1FROMMP(mp1);
    if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY))
        return FALSE;
    const USHORT key = SHORT2FROMMP(mp2);
    if (flags & KC_ALT) {
        if (key == VK_LEFT && !(flags & KC_CTRL)) {
            goBack(client);
            return TRUE;
        }
        return FALSE;
    }
    if (flags & KC_CTRL)
        return FALSE;
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    switch (key) {
    case VK_ESC:
        closeHelpWindow(client);
        return TRUE;
    case VK_F1:
        showUsingHelp(client);
        return TRUE;
    case VK_TAB:
        moveFocus(client, !(flags & KC_SHIFT));
        return TRUE;
    case VK_BACKTAB:
        moveFocus(client, false);
        return TRUE;
    case VK_BACKSPACE:
        goBack(client);
        return TRUE;
    case VK_ENTER:
    case VK_NEWLINE:
        if (focus == control(client, helpWindowBackId))
            goBack(client);
        else
            closeHelpWindow(client);
        return TRUE;
    default:
        if (isScrollKey(key) && focus != control(client, helpWindowTextId)) {
            if (HWND text = control(client, helpWindowTextId))
                return WinSendMsg(text, WM_CHAR, mp1, mp2);
        }
        return FALSE;
    }
}

MRESULT clientCommand(HWND client, USHORT id)
{
    if (id == helpWindowOkId)
        closeHelpWindow(client);
    else if (id == helpWindowBackId)
        goBack(client);
    return 0;
}

MRESULT clientControl(HWND client, MPARAM mp1, MPARAM mp2)
{
    if (SHORT1FROMMP(mp1) == helpWindowTextId && SHORT2FROMMP(mp1) == HTN_FOLLOW)
        followLink(client, SHORT1FROMMP(mp2));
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
        return clientCommand(client, SHORT1FROMMP(mp1));
    case WM_CONTROL:
        return clientControl(client, mp1, mp2);
    case WM_CHAR:
        return clientChar(client, mp1, mp2);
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
    HelpWindowState* state = stateOf(client);
    if (!state)
        return frame;
    state->setup = setup;
    if (isNew)
        state->focusBefore = focusBefore;
    relayout(client);
    remember(client, *state, page);
    show(client, *state, page, 0);
    // The focus is in the window before it is shown and activated, so that
    // the drawing back end, seeing the window activated, finds it there and
    // does not move it to the frame.
    focusText(client);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    return frame;
}

}  // namespace pm
