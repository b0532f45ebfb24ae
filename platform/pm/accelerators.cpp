#include "platform/pm/accelerators.h"

#include "platform/pm/frame.h"
#include "platform/pm/messages.h"
#include "platform/pm/resources.h"

namespace pm {

namespace {
constexpr USHORT kModifierFlags = KC_ALT | KC_CTRL | KC_SHIFT;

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
    if (entry.flags & AF_VIRTUALKEY)
        return (flags & KC_VIRTUALKEY) && virtualKey == entry.key &&
               (flags & kModifierFlags) == wanted;
    if (entry.flags & AF_CHAR) {
        // Shift is already in the character itself, so only Alt and Ctrl must agree.
        USHORT held = flags & (KC_ALT | KC_CTRL);
        return (flags & KC_CHAR) && character == entry.key && held == (wanted & (KC_ALT | KC_CTRL));
    }
    return false;
}

ULONG commandMessage(const AccelResource& entry)
{
    if (entry.flags & AF_SYSCOMMAND)
        return WM_SYSCOMMAND;
    if (entry.flags & AF_HELP)
        return WM_HELP;
    return WM_COMMAND;
}
}  // namespace

bool translateAccelerator(QMSG* msg)
{
    if (msg->msg != WM_CHAR)
        return false;
    USHORT flags = SHORT1FROMMP(msg->mp1);
    if (flags & KC_KEYUP)
        return false;
    USHORT character = SHORT1FROMMP(msg->mp2);
    USHORT virtualKey = SHORT2FROMMP(msg->mp2);

    HWND frame = frameOf(msg->hwnd);
    const AccelTableResource* table = nullptr;
    {
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(frame);
        if (!w || (w->style & WS_DISABLED))
            return false;
        if (auto* state = dynamic_cast<FrameState*>(w->control.get()))
            table = state->accelTable;
    }
    if (!table)
        return false;
    for (const AccelResource& entry : table->entries) {
        if (!matches(entry, flags, character, virtualKey))
            continue;
        msg->hwnd = frame;
        msg->msg = commandMessage(entry);
        msg->mp1 = MPFROMSHORT(entry.command);
        msg->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
        return true;
    }
    return false;
}

}  // namespace pm
