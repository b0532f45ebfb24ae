#include "platform/pm/help/help_text_view.h"

#include <algorithm>
#include <memory>

#include "platform/pm/controls/control_changed.h"
#include "platform/pm/controls/control_events.h"
#include "platform/pm/win.h"
#include "platform/pm/window_classes.h"

namespace pm {

namespace {

// The state of the calling thread's own view: only its procedure changes it.
HelpTextState* ownState(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    return controlState<HelpTextState>(hwnd);
}

struct ViewSize {
    LONG textWidth = 0;  // what the lines are laid out for
    LONG height = 0;     // what the text is seen in
};

ViewSize viewSizeOf(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    const Window* w = findWindow(hwnd);
    if (!w)
        return {};
    return {std::max<LONG>(1, w->cx - 2 * helpTextMargin - helpTextScrollBarWidth),
            std::max<LONG>(0, w->cy - 2 * helpTextMargin)};
}

LONG maxTopOf(const HelpTextState& state, LONG viewHeight)
{
    return std::max<LONG>(0, state.layout.height - viewHeight);
}

LONG textLineHeight()
{
    return backendMeasure().lineHeight(helpTextFont);
}

void changed(HWND hwnd)
{
    controlChanged(hwnd, ChangeControl);
}

// Lays the page out again when the width it was laid out for is gone.
void layOut(HWND hwnd, HelpTextState& state)
{
    const ViewSize size = viewSizeOf(hwnd);
    if (state.laidOutWidth == size.textWidth)
        return;
    HelpTextLayout layout = layoutHelpPage(state.page, size.textWidth, backendMeasure());
    // The same place of the page stays at the top, as near as lines allow.
    LONG top = state.top;
    const LONG oldHeight = state.layout.height;
    if (oldHeight > 0 && layout.height > 0)
        top = static_cast<LONG>(static_cast<long long>(top) * layout.height / oldHeight);
    {
        WindowLockGuard lock(windowLock());
        state.layout = std::move(layout);
        state.laidOutWidth = size.textWidth;
        state.top = std::clamp<LONG>(top, 0, maxTopOf(state, size.height));
    }
}

bool setTop(HWND hwnd, HelpTextState& state, LONG top)
{
    const LONG clamped = std::clamp<LONG>(top, 0, maxTopOf(state, viewSizeOf(hwnd).height));
    if (clamped == state.top)
        return false;
    {
        WindowLockGuard lock(windowLock());
        state.top = clamped;
    }
    changed(hwnd);
    return true;
}

// The first and last line of a link.
std::pair<const HelpTextLine*, const HelpTextLine*> linkLines(const HelpTextState& state, SHORT link)
{
    const HelpTextLine* first = nullptr;
    const HelpTextLine* last = nullptr;
    for (const HelpTextLine& line : state.layout.lines) {
        if (line.kind == HelpLineKind::Link && line.link == link) {
            if (!first)
                first = &line;
            last = &line;
        }
    }
    return {first, last};
}

void scrollIntoView(HWND hwnd, HelpTextState& state, SHORT link)
{
    const auto [first, last] = linkLines(state, link);
    if (!first)
        return;
    const LONG height = viewSizeOf(hwnd).height;
    if (first->y < state.top)
        setTop(hwnd, state, first->y);
    else if (last->y + last->height > state.top + height)
        setTop(hwnd, state, last->y + last->height - height);
}

MRESULT setLink(HWND hwnd, SHORT link)
{
    HelpTextState* state = ownState(hwnd);
    if (!state)
        return FALSE;
    if (link < -1 || link >= static_cast<SHORT>(state->panels.size()))
        return FALSE;
    {
        WindowLockGuard lock(windowLock());
        state->currentLink = link;
    }
    changed(hwnd);
    if (link >= 0)
        scrollIntoView(hwnd, *state, link);
    return TRUE;
}

// The new page, laid out first and then put in place in one step, so that
// no one reading the state sees half of it.
MRESULT setPage(HWND hwnd, const HelpPage* page, LONG top)
{
    HelpTextState* state = ownState(hwnd);
    if (!state || !page)
        return FALSE;
    const ViewSize size = viewSizeOf(hwnd);
    HelpTextLayout layout = layoutHelpPage(*page, size.textWidth, backendMeasure());
    std::vector<USHORT> panels;
    for (const HelpLink& link : page->links)
        panels.push_back(link.panel);
    {
        WindowLockGuard lock(windowLock());
        state->page = *page;
        state->panels = std::move(panels);
        state->layout = std::move(layout);
        state->laidOutWidth = size.textWidth;
        state->top = std::clamp<LONG>(top, 0, maxTopOf(*state, size.height));
        state->currentLink = -1;
    }
    // The whole text, for whoever reads the window's text (a screen reader).
    std::string text = page->heading + "\n\n" + page->text;
    WinSetWindowText(hwnd, text.c_str());
    changed(hwnd);
    return TRUE;
}

void follow(HWND hwnd, const HelpTextState& state)
{
    if (state.currentLink >= 0 && static_cast<std::size_t>(state.currentLink) < state.panels.size())
        notifyOwner(hwnd, HTN_FOLLOW, MPFROMSHORT(state.panels[state.currentLink]));
}

// Tab and Shift+Tab: the next or the previous link; false past the last or
// the first, for the owner to move the focus on.
bool stepLink(HWND hwnd, HelpTextState& state, int step)
{
    const SHORT count = static_cast<SHORT>(state.panels.size());
    SHORT next = state.currentLink < 0 ? (step > 0 ? 0 : static_cast<SHORT>(count - 1))
                                       : static_cast<SHORT>(state.currentLink + step);
    if (next < 0 || next >= count) {
        setLink(hwnd, -1);
        return false;
    }
    setLink(hwnd, next);
    return true;
}

// The keys the view uses: the cursor keys, Page Up, Page Down, Home, End and
// Space scroll; Tab goes between links; Enter follows the current one.
bool viewChar(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const USHORT flags = SHORT1FROMMP(mp1);
    HelpTextState* state = ownState(hwnd);
    if (!state || !(flags & KC_VIRTUALKEY) || !plainKeyDown(flags))
        return false;
    const LONG line = textLineHeight();
    const LONG page = std::max<LONG>(line, viewSizeOf(hwnd).height - line);
    switch (SHORT2FROMMP(mp2)) {
    case VK_UP:
        setTop(hwnd, *state, state->top - line);
        return true;
    case VK_DOWN:
        setTop(hwnd, *state, state->top + line);
        return true;
    case VK_PAGEUP:
        setTop(hwnd, *state, state->top - page);
        return true;
    case VK_PAGEDOWN:
    case VK_SPACE:
        setTop(hwnd, *state, state->top + page);
        return true;
    case VK_HOME:
        setTop(hwnd, *state, 0);
        return true;
    case VK_END:
        setTop(hwnd, *state, state->layout.height);
        return true;
    case VK_TAB:
        return stepLink(hwnd, *state, (flags & KC_SHIFT) ? -1 : 1);
    case VK_BACKTAB:
        return stepLink(hwnd, *state, -1);
    case VK_ENTER:
    case VK_NEWLINE:
        if (state->currentLink < 0)
            return false;  // the owner's: it closes the window
        follow(hwnd, *state);
        return true;
    default:
        return false;
    }
}

// A click on a link (PMM_USERITEM, mp1 its index) makes it current and follows it.
MRESULT userItem(HWND hwnd, SHORT link)
{
    if (!enabledForUser(hwnd) || !setLink(hwnd, link) || link < 0)
        return FALSE;
    if (const HelpTextState* state = ownState(hwnd))
        follow(hwnd, *state);
    return TRUE;
}

MRESULT create(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w)
        return 1;
    w->control = std::make_unique<HelpTextState>();
    return 0;
}

MRESULT sized(HWND hwnd)
{
    if (HelpTextState* state = ownState(hwnd)) {
        layOut(hwnd, *state);
        setTop(hwnd, *state, state->top);
        changed(hwnd);
    }
    return 0;
}

}  // namespace

HelpTextSnapshot helpTextSnapshotOf(HWND hwnd)
{
    HelpTextSnapshot snapshot;
    WindowLockGuard lock(windowLock());
    const Window* w = findWindow(hwnd);
    const auto* state = controlState<HelpTextState>(hwnd);
    if (!w || !state)
        return snapshot;
    snapshot.layout = state->layout;
    snapshot.top = state->top;
    snapshot.viewHeight = std::max<LONG>(0, w->cy - 2 * helpTextMargin);
    snapshot.maxTop = maxTopOf(*state, snapshot.viewHeight);
    snapshot.currentLink = state->currentLink;
    return snapshot;
}

MRESULT HelpTextWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        return create(hwnd);
    case WM_SIZE:
        return sized(hwnd);
    case HTM_SETPAGE:
        return setPage(hwnd, static_cast<const HelpPage*>(PVOIDFROMMP(mp1)), static_cast<LONG>(LONGFROMMP(mp2)));
    case HTM_QUERYTOP:
        if (const HelpTextState* state = ownState(hwnd))
            return static_cast<MRESULT>(state->top);
        return 0;
    case HTM_QUERYMAXTOP:
        if (const HelpTextState* state = ownState(hwnd))
            return static_cast<MRESULT>(maxTopOf(*state, viewSizeOf(hwnd).height));
        return 0;
    case HTM_SETTOP:
    case PMM_USERSCROLL:
        if (HelpTextState* state = ownState(hwnd))
            setTop(hwnd, *state, static_cast<LONG>(LONGFROMMP(mp1)));
        return TRUE;
    case HTM_QUERYLINK:
        if (const HelpTextState* state = ownState(hwnd))
            return MRFROMSHORT(static_cast<USHORT>(state->currentLink));
        return MRFROMSHORT(static_cast<USHORT>(-1));
    case HTM_SETLINK:
        return setLink(hwnd, static_cast<SHORT>(SHORT1FROMMP(mp1)));
    case PMM_USERITEM:
        return userItem(hwnd, static_cast<SHORT>(SHORT1FROMMP(mp1)));
    case WM_CHAR:
        if (viewChar(hwnd, mp1, mp2))
            return TRUE;
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void registerHelpTextClass()
{
    registerClass(WC_HELPTEXT, HelpTextWndProc, 0, 0);
}

}  // namespace pm
