/*
 * Implements the button control: ButtonWndProc hands each message to a small handler and passes
 * what is not consumed to WinDefWindowProc. Clicks from the program, the keyboard and the pointer
 * all end in Button_Click, which looks up the effect of the button's primary style in a table.
 * Check and hilite are kept in a ButtonState attached at WM_CREATE and touched only under
 * windowLock(). The lock is released before anything is sent, posted or redrawn, because the back
 * end must be called without it.
 */
#include "platform/pm/controls/button.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/pm/controls/control_changed.h"
#include "platform/pm/controls/control_events.h"
#include "platform/pm/dialogs/dialog_items.h"
#include "platform/pm/styles.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

// Who pressed the button; a pointer press is flagged in the command.
enum class ClickBy {
    Program,
    Keyboard,
    Pointer
};

// What a click does, by the button's primary style.
enum class ClickEffect {
    Command,       // push button: posts its command to the owner
    NotifyOnly,    // check box or radio button the owner checks itself
    Toggle,        // auto check box
    CheckInGroup,  // auto radio button: checks itself, unchecks the rest of its group
};

struct ButtonKind {
    ULONG primaryStyle;
    ClickEffect effect;
};

constexpr ButtonKind buttonKinds[] = {
    {BS_PUSHBUTTON, ClickEffect::Command},           {BS_CHECKBOX, ClickEffect::NotifyOnly},
    {BS_AUTOCHECKBOX, ClickEffect::Toggle},          {BS_RADIOBUTTON, ClickEffect::NotifyOnly},
    {BS_AUTORADIOBUTTON, ClickEffect::CheckInGroup},
};

// The message a push button posts, by style; WM_COMMAND when none matches.
struct PushCommand {
    ULONG style;
    ULONG message;
};

constexpr PushCommand pushCommands[] = {
    {BS_HELP, WM_HELP},
    {BS_SYSCOMMAND, WM_SYSCOMMAND},
};

// Only the primary style bits take part in the lookup. A primary style without a row acts as a
// push button, which also means that Button_SetCheck refuses to check it.
ClickEffect effectOf(ULONG style)
{
    const ULONG primary = style & BS_PRIMARYSTYLES;
    auto kind = std::find_if(std::begin(buttonKinds), std::end(buttonKinds),
                             [primary](const ButtonKind& k) { return k.primaryStyle == primary; });
    return kind == std::end(buttonKinds) ? ClickEffect::Command : kind->effect;
}

// The first matching row wins, so a button with both BS_HELP and BS_SYSCOMMAND posts WM_HELP.
ULONG pushCommandOf(ULONG style)
{
    auto command = std::find_if(std::begin(pushCommands), std::end(pushCommands),
                                [style](const PushCommand& c) { return (style & c.style) != 0; });
    return command == std::end(pushCommands) ? WM_COMMAND : command->message;
}

// A copy taken under the lock, so that callers can act on it after the lock is released. The
// exists flag tells a missing window from a button whose fields are all 0.
struct ButtonFacts {
    ULONG style = 0;
    USHORT id = 0;
    HWND owner = 0;
    bool exists = false;
};

ButtonFacts factsOf(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    const Window* w = findWindow(hwnd);
    if (!w)
        return {};
    return {w->style, w->id, w->owner, true};
}

// A button takes user input only when it and every window above it are enabled.
bool enabledForInput(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    // Climbs through the parents and stops at the desktop, whose own style is not consulted. An
    // unknown handle ends the loop at once and counts as enabled; Button_Click tests for that
    // itself.
    for (const Window* w = findWindow(hwnd); w && !isDesktop(w->hwnd); w = findWindow(w->parent)) {
        if (w->style & WS_DISABLED)
            return false;
    }
    return true;
}

USHORT setCheck(HWND hwnd, USHORT check)
{
    USHORT previous = 0;
    {
        WindowLockGuard lock(windowLock());
        auto* state = controlState<ButtonState>(hwnd);
        if (!state)
            return 0;
        previous = state->check;
        state->check = check;
    }
    // Runs after the inner block has released the lock. Setting 1 on a button that already holds 1
    // returns 1 and redraws nothing.
    if (previous != check)
        controlChanged(hwnd, ChangeControl);
    return previous;
}

USHORT queryCheck(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    auto* state = controlState<ButtonState>(hwnd);
    return state ? state->check : 0;
}

void notifyClicked(HWND hwnd)
{
    notifyOwner(hwnd, BN_CLICKED);
}

// The others are unchecked first, so the group passes through a moment with none checked rather
// than two. With B checked and C clicked, B is sent BM_SETCHECK 0 and then C is set to 1.
// BM_SETCHECK raises no BN_CLICKED here, so the owner hears only of C.
void checkInGroup(HWND hwnd)
{
    for (HWND member : groupOf(hwnd)) {
        if (member != hwnd && isRadioButton(member) && queryCheck(member))
            WinSendMsg(member, BM_SETCHECK, MPFROMSHORT(0), 0);
    }
    setCheck(hwnd, 1);
}

MRESULT Button_Create(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    // A nonzero answer to WM_CREATE refuses the window.
    if (!w)
        return 1;
    w->control = std::make_unique<ButtonState>();
    return 0;
}

// Does not look at the enabled state: BM_CLICK works on a disabled button, while the pointer and
// keyboard handlers test enabledForInput before they call this.
MRESULT Button_Click(HWND hwnd, ClickBy by)
{
    const ButtonFacts button = factsOf(hwnd);
    if (!button.exists)
        return FALSE;
    switch (effectOf(button.style)) {
    case ClickEffect::Command:
        // Posted, so the owner acts after the click has been handled.
        WinPostMsg(button.owner, pushCommandOf(button.style), MPFROMSHORT(button.id),
                   MPFROM2SHORT(CMDSRC_PUSHBUTTON, by == ClickBy::Pointer ? TRUE : FALSE));
        break;
    case ClickEffect::Toggle:
        // Any nonzero check becomes 0, so a button set to 2 goes to 0 and on the next click to 1.
        // The state changes before the notification, so an owner that queries it on BN_CLICKED
        // reads the new value.
        setCheck(hwnd, queryCheck(hwnd) ? 0 : 1);
        notifyClicked(hwnd);
        break;
    case ClickEffect::CheckInGroup:
        checkInGroup(hwnd);
        notifyClicked(hwnd);
        break;
    case ClickEffect::NotifyOnly:
        notifyClicked(hwnd);
        break;
    }
    return TRUE;
}

// A disabled button takes neither the focus nor the click. Otherwise the focus is requested before
// the click acts.
MRESULT Button_UserClick(HWND hwnd)
{
    if (!enabledForInput(hwnd))
        return FALSE;
    if (!(factsOf(hwnd).style & BS_NOPOINTERFOCUS))
        WinSetFocus(HWND_DESKTOP, hwnd);
    return Button_Click(hwnd, ClickBy::Pointer);
}

// A press of the pointer asks for the focus before the click comes; a button
// that must leave the focus where it is (a Help button) declines.
MRESULT Button_UserFocus(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    if (factsOf(hwnd).style & BS_NOPOINTERFOCUS)
        return 0;
    return WinDefWindowProc(hwnd, PMM_USERFOCUS, mp1, mp2);
}

// Push buttons keep no check and answer 0. For the other kinds the result is the previous check,
// and the rest of the group is left alone, unlike a click on an auto radio button.
MRESULT Button_SetCheck(HWND hwnd, USHORT check)
{
    if (effectOf(factsOf(hwnd).style) == ClickEffect::Command)
        return 0;
    return setCheck(hwnd, check);
}

// The index counts radio buttons only. In a group of a static text, unchecked radio A and checked
// radio B, the text is skipped, A moves the index to 1 and B returns 1. With none checked the
// answer is -1.
MRESULT Button_QueryCheckIndex(HWND hwnd)
{
    LONG index = 0;
    for (HWND member : groupOf(hwnd)) {
        if (!isRadioButton(member))
            continue;
        if (queryCheck(member))
            return MRFROMLONG(static_cast<ULONG>(index));
        ++index;
    }
    return MRFROMLONG(static_cast<ULONG>(-1));
}

MRESULT Button_SetHilite(HWND hwnd, bool hilite)
{
    bool previous = false;
    {
        WindowLockGuard lock(windowLock());
        auto* state = controlState<ButtonState>(hwnd);
        if (!state)
            return FALSE;
        previous = state->hilited;
        state->hilited = hilite;
    }
    if (previous != hilite)
        controlChanged(hwnd, ChangeControl);
    return previous ? TRUE : FALSE;
}

MRESULT Button_QueryHilite(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    auto* state = controlState<ButtonState>(hwnd);
    return state && state->hilited ? TRUE : FALSE;
}

// The default mark is a style bit and not part of ButtonState, so it is changed through
// WinSetWindowULong, and only when the bit really differs.
MRESULT Button_SetDefault(HWND hwnd, bool isDefault)
{
    const ULONG style = factsOf(hwnd).style;
    const ULONG changed = isDefault ? style | BS_DEFAULT : style & ~BS_DEFAULT;
    if (changed != style)
        WinSetWindowULong(hwnd, QWL_STYLE, changed);
    return TRUE;
}

// The space bar presses a focused button; every other key goes to the owner.
bool Button_Char(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const USHORT flags = SHORT1FROMMP(mp1);
    // Only the press counts; acting on the release too would click twice.
    if (flags & KC_KEYUP)
        return false;
    // The space can arrive as a virtual key or as a character. Each sits in its own half of mp2,
    // which is read only when the matching flag is set.
    const bool space = ((flags & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_SPACE) ||
                       ((flags & KC_CHAR) && SHORT1FROMMP(mp2) == ' ');
    if (!space || (flags & (KC_ALT | KC_CTRL)) || !enabledForInput(hwnd))
        return false;
    Button_Click(hwnd, ClickBy::Keyboard);
    return true;
}

}  // namespace

bool isRadioButton(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    // The state is tested first because the style bits mean something else on other classes.
    // Finding it also shows that the window exists, so the record can be used below while the lock
    // is held.
    if (!controlState<ButtonState>(hwnd))
        return false;
    const ULONG primary = findWindow(hwnd)->style & BS_PRIMARYSTYLES;
    return primary == BS_RADIOBUTTON || primary == BS_AUTORADIOBUTTON;
}

bool isPushButton(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    if (!controlState<ButtonState>(hwnd))
        return false;
    // An exact match: a primary style missing from the click table is no push button here,
    // although a click treats it as one.
    return (findWindow(hwnd)->style & BS_PRIMARYSTYLES) == BS_PUSHBUTTON;
}

MRESULT ButtonWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        return Button_Create(hwnd);
    case BM_CLICK:
        return Button_Click(hwnd, ClickBy::Program);
    case PMM_USERCLICK:
        return Button_UserClick(hwnd);
    case PMM_USERFOCUS:
        return Button_UserFocus(hwnd, mp1, mp2);
    case BM_SETCHECK:
        return Button_SetCheck(hwnd, SHORT1FROMMP(mp1));
    case BM_QUERYCHECK:
        return queryCheck(hwnd);
    case BM_QUERYCHECKINDEX:
        return Button_QueryCheckIndex(hwnd);
    case BM_SETHILITE:
        return Button_SetHilite(hwnd, SHORT1FROMMP(mp1) != 0);
    case BM_QUERYHILITE:
        return Button_QueryHilite(hwnd);
    case BM_SETDEFAULT:
        return Button_SetDefault(hwnd, SHORT1FROMMP(mp1) != 0);
    case WM_CHAR:
        // A key that was not consumed, including a space on a disabled button, leaves the switch
        // for the default processing below.
        if (Button_Char(hwnd, mp1, mp2))
            return TRUE;
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
