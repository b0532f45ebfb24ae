/*
 * Builds the two parameters of a WM_CHAR message from a key's parts, and maps virtual keys to
 * characters and back through one table searched from the top.
 */
#include "platform/pm/keystroke.h"

#include "platform/pm/messages.h"

namespace pm {

namespace {

struct TypingKey {
    USHORT vk;
    unsigned char character;
};

// The first row of a character is the key that types it (Enter, not the keypad's).
constexpr TypingKey kTypingKeys[] = {
    {VK_BACKSPACE, '\b'}, {VK_TAB, '\t'}, {VK_NEWLINE, '\r'}, {VK_ENTER, '\r'}, {VK_ESC, 0x1b}, {VK_SPACE, ' '},
};

}  // namespace

unsigned char CharacterOfVirtualKey(USHORT vk)
{
    for (const TypingKey& key : kTypingKeys)
        if (key.vk == vk)
            return key.character;
    return 0;
}

USHORT VirtualKeyOfCharacter(unsigned char c)
{
    for (const TypingKey& key : kTypingKeys)
        if (key.character == c)
            return key.vk;
    return 0;
}

// The presence flags follow from which parts are nonzero. Ctrl+Tab with scan code 0x0F and repeat
// 1 gives flags 0x17 and second half 0x0F01. Repeat must stay below 256, or it runs into the scan
// code.
Keystroke MakeKeystroke(USHORT modifiers, USHORT vk, unsigned char character, USHORT repeat, USHORT scanCode)
{
    USHORT flags = modifiers & (KC_SHIFT | KC_CTRL | KC_ALT);
    if (vk)
        flags |= KC_VIRTUALKEY;
    if (character)
        flags |= KC_CHAR;
    if (scanCode)
        flags |= KC_SCANCODE;
    return Keystroke{MPFROM2SHORT(flags, static_cast<USHORT>(repeat | (scanCode << 8))),
                     MPFROM2SHORT(character, vk)};
}

}  // namespace pm
