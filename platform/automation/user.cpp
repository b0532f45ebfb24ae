/*
 * Plays a user's part by posting messages to windows and polling what they show. An action returns
 * once its message is posted, possibly before the window has handled it, so a caller follows it
 * with a wait for the effect. The waits share one loop, waitFor, which serves this thread's own
 * message queue between checks. Keys are first built by the two keystroke functions and then
 * posted towards the focus window, while the looks at font and file dialogs copy their state under
 * the window lock.
 */
#include "platform/automation/user.h"

#include <thread>

#include "platform/base/ascii.h"
#include "platform/pm/clock.h"
#include "platform/pm/dialogs/file_dialog_state.h"
#include "platform/pm/dialogs/font_dialog_state.h"
#include "platform/pm/pm.h"

namespace automation {

namespace {
constexpr auto kPollInterval = 2ms;

// Like a keyboard: each key reaches whatever has the focus when it is handled.
void postKey(const pm::Keystroke& key)
{
    PmPostKey(WinQueryFocus(HWND_DESKTOP), key.mp1, key.mp2);
}
}  // namespace

// The queue needs the anchor block, so WinInitialize comes first. Both belong to the calling
// thread, which is therefore the one that must use and destroy this object.
User::User(std::chrono::milliseconds patience) : patience_(patience)
{
    hab_ = WinInitialize(0);
    hmq_ = WinCreateMsgQueue(hab_, 0);
}

User::~User()
{
    if (hmq_)
        WinDestroyMsgQueue(hmq_);
    if (hab_)
        WinTerminate(hab_);
}

// Empties the queue without blocking: the zero window and message filters let everything through,
// and WinPeekMsg returns at once when nothing is left.
void User::pump()
{
    QMSG msg;
    while (WinPeekMsg(hab_, &msg, 0, 0, 0, PM_REMOVE))
        WinDispatchMsg(hab_, &msg);
}

bool User::waitFor(const std::function<bool()>& condition)
{
    return waitFor(condition, patience_);
}

// The condition is tested before the deadline, so it runs at least once even with a limit of 0.
// With a limit of 5 ms and checks at about 0, 2, 4 and 6 ms, the one at 6 still counts before the
// wait gives up. The condition runs on this thread and should return quickly, as the limit cannot
// interrupt it.
bool User::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        pump();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

HWND User::findTopLevel(USHORT id)
{
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    HWND found = 0;
    // A match ends the loop rather than returning, so that the enumeration handle is still
    // released below.
    for (HWND w; !found && (w = WinGetNextWindow(e)) != 0;)
        if (WinQueryWindowUShort(w, QWS_ID) == id && WinIsWindowVisible(w))
            found = w;
    WinEndEnumWindows(e);
    return found;
}

HWND User::waitForTopLevel(USHORT id)
{
    HWND found = 0;
    waitFor([&] { return (found = findTopLevel(id)) != 0; });
    return found;
}

HWND User::waitForFocusIn(HWND topLevel)
{
    HWND focus = 0;
    waitFor([&] {
        focus = WinQueryFocus(HWND_DESKTOP);
        // Climbs from the focus window through its parents, so focus on `topLevel` itself counts
        // as well as on a control nested deep inside it.
        for (HWND w = focus; w && w != HWND_DESKTOP; w = WinQueryWindow(w, QW_PARENT))
            if (w == topLevel)
                return true;
        return false;
    });
    return focus;
}

// The extra byte is for the terminating zero: a text of 4 characters gets a buffer of 5 and is cut
// back to the 4 copied. Trimming to the copied count also covers a text that became shorter
// between the two calls.
std::string User::textOf(HWND hwnd)
{
    LONG length = WinQueryWindowTextLength(hwnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    LONG copied = WinQueryWindowText(hwnd, length + 1, text.data());
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::string User::menuItemText(HWND frame, USHORT item)
{
    // Zeroed, so that the result is an empty string if the menu writes nothing.
    char text[256] = {};
    HWND menu = WinWindowFromID(frame, FID_MENU);
    WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(item, sizeof text), MPFROMP(text));
    return text;
}

// TRUE has the search include submenus. The result holds just the attribute bits selected by
// `mask`.
USHORT User::menuItemAttributes(HWND frame, USHORT item, USHORT mask)
{
    HWND menu = WinWindowFromID(frame, FID_MENU);
    return SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(item, TRUE), MPFROMSHORT(mask)));
}

// As the back end reports a click: the press asks for the focus, the release
// clicks.
void User::click(HWND control)
{
    // Both messages go to the same window, so a needed focus change is queued ahead of the click.
    if (WinQueryFocus(HWND_DESKTOP) != control)
        WinPostMsg(control, PMM_USERFOCUS, 0, 0);
    WinPostMsg(control, PMM_USERCLICK, 0, 0);
}

void User::pressButton(HWND dialog, USHORT id)
{
    click(WinWindowFromID(dialog, id));
}

void User::chooseItem(HWND list, SHORT index)
{
    if (WinQueryFocus(HWND_DESKTOP) != list)
        WinPostMsg(list, PMM_USERFOCUS, 0, 0);
    WinPostMsg(list, PMM_USERITEM, MPFROMSHORT(static_cast<USHORT>(index)), 0);
}

void User::chooseMenuItem(HWND frame, USHORT item, MenuPick how)
{
    WinPostMsg(WinWindowFromID(frame, FID_MENU), PMM_MENUSELECT, MPFROMSHORT(item),
               MPFROMSHORT(static_cast<USHORT>(how)));
}

void User::clickColumnTitle(HWND container, int column)
{
    WinPostMsg(container, PMM_CNRTITLECLICK, MPFROMLONG(static_cast<ULONG>(column)), 0);
}

void User::askMenuItemHelp(HWND frame, USHORT item)
{
    WinPostMsg(WinWindowFromID(frame, FID_MENU), PMM_MENUHELP, MPFROMSHORT(item), 0);
}

// Capitals as typed with Shift; Space, Tab, Enter, Escape and Backspace
// through their keys, which send the key code with the character.
pm::Keystroke User::keystrokeOfCharacter(char c, USHORT modifiers)
{
    // Shift is added to the caller's modifiers for capital letters alone; 'A' gets it, 'a' and '!'
    // do not.
    if (ascii::isUpper(c))
        modifiers |= KC_SHIFT;
    // Without this cast a byte such as 0xE4 could widen to -28 instead of 228.
    const auto character = static_cast<unsigned char>(c);
    return pm::MakeKeystroke(modifiers, pm::VirtualKeyOfCharacter(character), character);
}

// A keyboard reports Shift+Tab as Backtab, which types nothing.
pm::Keystroke User::keystrokeOfKey(USHORT virtualKey, USHORT modifiers)
{
    // Swapped before the character is looked up, so that the character belongs to Backtab and not
    // to Tab. The Shift flag stays set.
    if (virtualKey == VK_TAB && (modifiers & KC_SHIFT))
        virtualKey = VK_BACKTAB;
    return pm::MakeKeystroke(modifiers, virtualKey, pm::CharacterOfVirtualKey(virtualKey));
}

void User::typeCharacter(char c, USHORT modifiers)
{
    postKey(keystrokeOfCharacter(c, modifiers));
}

void User::typeText(const std::string& text)
{
    for (char c : text)
        typeCharacter(c);
}

void User::pressKey(USHORT virtualKey, USHORT modifiers)
{
    postKey(keystrokeOfKey(virtualKey, modifiers));
}

// The deadlines in waitFor run on steady_clock and are not moved by this. A negative length would
// become a huge ULONG.
void User::pause(std::chrono::milliseconds length)
{
    pm::advanceClock(static_cast<ULONG>(length.count()));
}

// The lock is held from finding the state until the last field is copied, so the caller gets a
// consistent copy it can use afterwards. On false, `look` is left untouched.
bool User::fontDialogLook(HWND fontDialog, FontDialogLook* look)
{
    pm::WindowLockGuard lock(pm::windowLock());
    auto* state = pm::controlState<pm::FontDialogState>(fontDialog);
    if (!state)
        return false;
    look->face = pm::JoinFaceName(state->face);
    look->pointSize = state->pointSize;
    look->preview = state->preview;
    look->helpButton = state->helpButton;
    return true;
}

// Posts the choice alone; unlike chooseFile it presses no button, so pressFontDialogButton has to
// follow.
void User::chooseFont(HWND fontDialog, const PmFontChoice& choice)
{
    PmPostFontChoice(fontDialog, choice);
}

void User::pressFontDialogButton(HWND fontDialog, USHORT button)
{
    PmPostFontDialogButton(fontDialog, button);
}

bool User::fileDialogLook(HWND fileDialog, FileDialogLook* look)
{
    pm::WindowLockGuard lock(pm::windowLock());
    auto* state = pm::controlState<pm::FileDialogState>(fileDialog);
    if (!state)
        return false;
    look->kind = state->kind;
    look->path = state->path;
    return true;
}

void User::chooseFile(HWND fileDialog, const std::string& path)
{
    // The path is posted ahead of OK, which confirms the path picked.
    PmPostFileChoice(fileDialog, path);
    PmPostFileDialogButton(fileDialog, DID_OK);
}

void User::cancelFileDialog(HWND fileDialog)
{
    PmPostFileDialogButton(fileDialog, DID_CANCEL);
}

// Asks through the system command instead of destroying the window, so the window's own close
// handling still runs.
void User::closeWindow(HWND frame)
{
    WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

pm::MessageBoxRecord User::waitForMessageBox()
{
    pm::MessageBoxRecord found;
    waitFor([&] {
        // Takes the first unanswered record in log order whose window exists and is visible. It is
        // copied out, so the result does not depend on the log afterwards.
        for (const auto& r : pm::messageBoxLog())
            if (!r.answered && r.box && WinIsWindowVisible(r.box)) {
                found = r;
                return true;
            }
        return false;
    });
    return found;
}

// Finding the box and seeing it answered are two separate waits, so with a patience of 10 s this
// can take about 20 s. A box without a button `mbid` gives false at once and stays open.
bool User::answerMessageBox(ULONG mbid)
{
    pm::MessageBoxRecord box = waitForMessageBox();
    if (!box.serial)
        return false;
    HWND button = WinWindowFromID(box.box, mbid);
    if (!button)
        return false;
    click(button);
    // Waits until the log marks this box, recognised by its serial, as answered; otherwise a
    // following waitForMessageBox could return the same box again.
    return waitFor([&] {
        for (const auto& r : pm::messageBoxLog())
            if (r.serial == box.serial)
                return r.answered;
        return false;
    });
}

}  // namespace automation
