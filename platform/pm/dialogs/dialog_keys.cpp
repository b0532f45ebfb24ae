/*
 * Turns a key message that reached a dialog into a focus move, a button click or a posted message.
 * dialogChar() finds the item with the focus, looks the key up in keyActions and otherwise tries
 * it as a mnemonic. The handlers pick their target by going round the item list, or one group of
 * it, with cycle(). Their result says whether the key was used, which can be true even when
 * nothing moved.
 */
#include "platform/pm/dialogs/dialog_keys.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/pm/controls/button.h"
#include "platform/pm/dialogs/dialog_items.h"
#include "platform/pm/styles.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

bool hasClass(HWND hwnd, PCSZ className)
{
    char name[16];
    WinQueryClassName(hwnd, sizeof name, name);
    return std::strcmp(name, className) == 0;
}

bool usable(HWND hwnd)
{
    // Only the window's own style bits are tested, so items also pass while the dialog around them
    // is still hidden.
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Statics show things; they never hold the focus.
bool takesFocus(HWND hwnd)
{
    return usable(hwnd) && !hasClass(hwnd, WC_STATIC);
}

bool isTabStop(HWND hwnd)
{
    return takesFocus(hwnd) && (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_TABSTOP);
}

bool isAutoRadio(HWND hwnd)
{
    return isRadioButton(hwnd) &&
           (WinQueryWindowULong(hwnd, QWL_STYLE) & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON;
}

enum class Direction {
    Forward,
    Backward
};

// The next window after `from` (or the first when `from` is not among them)
// that `fits`, going round; 0 when none does.
template <typename Fits>
HWND cycle(const std::vector<HWND>& windows, HWND from, Direction direction, Fits fits)
{
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(windows.size());
    if (count == 0)
        return 0;
    // Going back one is going forward count - 1, which keeps the index from turning negative: with
    // 5 windows, back from 0 is (0 + 4) % 5 = 4.
    const std::ptrdiff_t step = direction == Direction::Forward ? 1 : count - 1;
    auto at = std::find(windows.begin(), windows.end(), from);
    // Without a starting window the index is set one step short of the wanted end: forward from
    // count - 1 wraps to 0, backward from 0 wraps to the last.
    std::ptrdiff_t index =
        at == windows.end() ? (direction == Direction::Forward ? count - 1 : 0) : at - windows.begin();
    // After count steps the walk is back at `from`, which is thus tried last and returned if it
    // alone fits.
    for (std::ptrdiff_t n = 0; n < count; ++n) {
        index = (index + step) % count;
        if (fits(windows[index]))
            return windows[index];
    }
    return 0;
}

void focus(HWND hwnd)
{
    WinSetFocus(HWND_DESKTOP, hwnd);
}

bool tabForward(HWND dialog, HWND current)
{
    if (HWND next = cycle(dialogItems(dialog), current, Direction::Forward, isTabStop))
        focus(next);
    // Tab counts as used even when the dialog has no tab stop.
    return true;
}

bool tabBackward(HWND dialog, HWND current)
{
    if (HWND previous = cycle(dialogItems(dialog), current, Direction::Backward, isTabStop))
        focus(previous);
    return true;
}

// Moving onto an auto radio button checks it, as clicking it would.
bool moveInGroup(HWND current, Direction direction)
{
    // With no focused item there is no group to move in, so the key is reported as unused.
    if (!current)
        return false;
    // Tests for takesFocus rather than isTabStop, so the cursor keys also reach group members
    // without WS_TABSTOP.
    HWND target = cycle(groupOf(current), current, direction, takesFocus);
    if (!target || target == current)
        return true;
    focus(target);
    if (isAutoRadio(target))
        WinSendMsg(target, BM_CLICK, 0, 0);
    return true;
}

bool groupForward(HWND, HWND current)
{
    return moveInGroup(current, Direction::Forward);
}

bool groupBackward(HWND, HWND current)
{
    return moveInGroup(current, Direction::Backward);
}

HWND defaultButton(HWND dialog)
{
    for (HWND item : dialogItems(dialog)) {
        if (isPushButton(item) && (WinQueryWindowULong(item, QWL_STYLE) & BS_DEFAULT))
            return item;
    }
    return 0;
}

bool pressEnter(HWND dialog, HWND current)
{
    // A focused push button wins over the one with BS_DEFAULT. If the chosen button is hidden or
    // disabled, nothing is pressed and no other is tried, yet Enter is still used up.
    HWND button = current && isPushButton(current) ? current : defaultButton(dialog);
    if (button && usable(button))
        WinSendMsg(button, BM_CLICK, 0, 0);
    return true;
}

bool pressEscape(HWND dialog, HWND)
{
    // Posted rather than sent, so the dialog procedure sees the command after this key has been
    // handled; WinDefDlgProc then dismisses the dialog with DID_CANCEL.
    WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
    return true;
}

// F1 asks the help manager about the item with the focus, which it finds
// itself; the request goes to the dialog as a help key would send it.
bool askForHelp(HWND dialog, HWND current)
{
    const USHORT id = WinQueryWindowUShort(current ? current : dialog, QWS_ID);
    WinPostMsg(dialog, WM_HELP, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
    return true;
}

enum class Shift {
    Any,
    Without,
    With
};

struct KeyAction {
    USHORT virtualKey;
    Shift shift;
    bool (*act)(HWND dialog, HWND focusItem);
};

// The first row that matches both key and shift state decides, and its result is final. A key such
// as Shift+F1 that matches no row goes on to the mnemonic test.
constexpr KeyAction keyActions[] = {
    {VK_TAB, Shift::Without, tabForward},  {VK_TAB, Shift::With, tabBackward},
    {VK_BACKTAB, Shift::Any, tabBackward}, {VK_DOWN, Shift::Any, groupForward},
    {VK_RIGHT, Shift::Any, groupForward},  {VK_UP, Shift::Any, groupBackward},
    {VK_LEFT, Shift::Any, groupBackward},  {VK_ENTER, Shift::Any, pressEnter},
    {VK_NEWLINE, Shift::Any, pressEnter},  {VK_ESC, Shift::Any, pressEscape},
    {VK_F1, Shift::Without, askForHelp},
};

bool shiftMatches(Shift wanted, USHORT flags)
{
    const bool shifted = (flags & KC_SHIFT) != 0;
    // For With and Without the two truths must agree: Without while Shift is down compares false
    // with true and fails.
    return wanted == Shift::Any || (wanted == Shift::With) == shifted;
}

char upper(char c)
{
    // Only a to z are changed, so any other letter matches a mnemonic only in the same case.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The letter after "~" in a text, upper case; 0 when there is none.
char mnemonicOf(HWND hwnd)
{
    char text[256];
    WinQueryWindowText(hwnd, sizeof text, text);
    const char* tilde = std::strchr(text, '~');
    // Only the first "~" counts; one that ends the text gives no mnemonic.
    return tilde && tilde[1] ? upper(tilde[1]) : 0;
}

// Buttons always show their "~" letter; statics only with DT_MNEMONIC.
bool hasMnemonic(HWND hwnd)
{
    if (hasClass(hwnd, WC_BUTTON))
        return true;
    return hasClass(hwnd, WC_STATIC) && (WinQueryWindowULong(hwnd, QWL_STYLE) & DT_MNEMONIC);
}

// A button's mnemonic presses it; a static's gives the focus to the item
// that follows it.
bool pressMnemonic(HWND dialog, HWND current, char letter)
{
    const std::vector<HWND> items = dialogItems(dialog);
    const char wanted = upper(letter);
    // The search begins after the focused item, so pressing a letter again steps through items
    // that share it.
    HWND match = cycle(items, current, Direction::Forward, [wanted](HWND item) {
        return usable(item) && hasMnemonic(item) && mnemonicOf(item) == wanted;
    });
    if (!match)
        return false;
    if (hasClass(match, WC_STATIC)) {
        // takesFocus refuses statics, so several labels in a row are skipped until an item that
        // can hold the focus.
        if (HWND next = cycle(items, match, Direction::Forward, takesFocus))
            focus(next);
        return true;
    }
    focus(match);
    WinSendMsg(match, BM_CLICK, 0, 0);
    return true;
}

}  // namespace

bool dialogChar(HWND dialog, MPARAM mp1, MPARAM mp2)
{
    const USHORT flags = SHORT1FROMMP(mp1);
    // Releases are ignored, so a press and its release do not act twice.
    if (flags & KC_KEYUP)
        return false;
    const HWND current = itemContaining(dialog, WinQueryFocus(HWND_DESKTOP));
    // Alt and Ctrl keep a virtual key away from the table. Alt with a letter can still be a
    // mnemonic below; Ctrl cannot.
    if ((flags & KC_VIRTUALKEY) && !(flags & (KC_ALT | KC_CTRL))) {
        const USHORT key = SHORT2FROMMP(mp2);
        for (const KeyAction& action : keyActions) {
            if (action.virtualKey == key && shiftMatches(action.shift, flags))
                return action.act(dialog, current);
        }
    }
    const char ch = static_cast<char>(SHORT1FROMMP(mp2) & 0xFF);
    // The cast keeps character codes above 127 from comparing as negative where char is signed;
    // space and control characters are never mnemonics.
    if ((flags & KC_CHAR) && !(flags & KC_CTRL) && static_cast<unsigned char>(ch) > ' ')
        return pressMnemonic(dialog, current, ch);
    return false;
}

}  // namespace pm
