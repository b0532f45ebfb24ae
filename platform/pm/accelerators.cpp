/*
 * Turns a key press into a command by rewriting the message in place. The accelerator table comes
 * from the frame around the target window and is looked up under the window lock, which is
 * released before the entries are matched and the menu is asked. The first matching entry decides.
 * If its menu item is disabled, the message becomes WM_NULL, and that too counts as translated.
 */
#include "platform/pm/accelerators.h"

#include "platform/pm/frame.h"
#include "platform/pm/messages.h"
#include "platform/pm/resources.h"
#include "platform/pm/win.h"

namespace pm {

namespace {
constexpr USHORT kModifierFlags = KC_ALT | KC_CTRL | KC_SHIFT;

// Converts the table's AF_ bits to the KC_ bits of a key message, so that the two can be compared
// directly.
USHORT modifiersOf(USHORT acceleratorFlags)
{
    USHORT mods = 0;
    if (acceleratorFlags & AF_ALT)
        mods |= KC_ALT;
    if (acceleratorFlags & AF_CONTROL)
        mods |= KC_CTRL;
    if (acceleratorFlags & AF_SHIFT)
        mods |= KC_SHIFT;
    return mods;
}

bool matches(const AccelResource& entry, USHORT flags, USHORT character, USHORT virtualKey)
{
    USHORT wanted = modifiersOf(entry.flags);
    // The modifiers must agree exactly: an entry without AF_SHIFT does not match while Shift is
    // held. This test comes first, so an entry that also has AF_CHAR is treated as a virtual key.
    if (entry.flags & AF_VIRTUALKEY)
        return (flags & KC_VIRTUALKEY) && virtualKey == entry.key && (flags & kModifierFlags) == wanted;
    if (entry.flags & AF_CHAR) {
        // Shift is already in the character itself, so only Alt and Ctrl must agree.
        USHORT held = flags & (KC_ALT | KC_CTRL);
        return (flags & KC_CHAR) && character == entry.key && held == (wanted & (KC_ALT | KC_CTRL));
    }
    return false;
}

ULONG commandMessage(const AccelResource& entry)
{
    // AF_SYSCOMMAND wins when an entry carries AF_HELP as well.
    if (entry.flags & AF_SYSCOMMAND)
        return WM_SYSCOMMAND;
    if (entry.flags & AF_HELP)
        return WM_HELP;
    return WM_COMMAND;
}

// A command whose item in the frame's menu (or, for a system command, its
// system menu) is disabled cannot be chosen from the keyboard either.
bool commandDisabled(HWND frame, ULONG message, USHORT command)
{
    // Stays 0 for WM_HELP, which therefore counts as enabled. So does a command whose frame lacks
    // the menu in question.
    USHORT menuId = 0;
    if (message == WM_COMMAND)
        menuId = FID_MENU;
    else if (message == WM_SYSCOMMAND)
        menuId = FID_SYSMENU;
    HWND menu = menuId ? WinWindowFromID(frame, menuId) : 0;
    if (!menu)
        return false;
    MRESULT attributes =
        WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(command, TRUE), MPFROMSHORT(MIA_DISABLED));
    return (SHORT1FROMMR(attributes) & MIA_DISABLED) != 0;
}
}  // namespace

bool translateAccelerator(QMSG* msg)
{
    if (msg->msg != WM_CHAR)
        return false;
    USHORT flags = SHORT1FROMMP(msg->mp1);
    // Releases are passed over, otherwise one keystroke would give its command twice.
    if (flags & KC_KEYUP)
        return false;
    USHORT character = SHORT1FROMMP(msg->mp2);
    USHORT virtualKey = SHORT2FROMMP(msg->mp2);

    HWND frame = frameOf(msg->hwnd);
    const AccelTableResource* table = nullptr;
    {
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(frame);
        // A disabled frame gives no commands, and the key message goes on unchanged.
        if (!w || (w->style & WS_DISABLED))
            return false;
        // The cast gives null when the window's control is not a frame's, which leaves the table
        // unset.
        if (auto* state = dynamic_cast<FrameState*>(w->control.get()))
            table = state->accelTable;
    }
    if (!table)
        return false;
    for (const AccelResource& entry : table->entries) {
        if (!matches(entry, flags, character, virtualKey))
            continue;
        const ULONG message = commandMessage(entry);
        // The command goes to the frame, not to the child window that had the key.
        msg->hwnd = frame;
        if (commandDisabled(frame, message, entry.command)) {
            // The key is used up: neither the command nor the character arrives.
            msg->msg = WM_NULL;
            msg->mp1 = msg->mp2 = 0;
            return true;
        }
        msg->msg = message;
        msg->mp1 = MPFROMSHORT(entry.command);
        msg->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
        return true;
    }
    return false;
}

}  // namespace pm
