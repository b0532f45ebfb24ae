// What one key press posts, however it was pressed: the drawing back end
// builds it from the window system's key event, the automation from the key a
// test names, so a handler sees the same flags and character from both.
#pragma once

#include "platform/pm/types.h"

namespace pm {

struct Keystroke {
    MPARAM mp1;  // (KC_* flags, repeat | scan code << 8)
    MPARAM mp2;  // (character, virtual key)
};

// The character a virtual key types along with its key code (Tab, Enter,
// Escape, Space, Backspace), 0 for a key that types none.
unsigned char CharacterOfVirtualKey(USHORT vk);

// The virtual key that types this character, 0 for one typed by no virtual key.
USHORT VirtualKeyOfCharacter(unsigned char c);

// modifiers: KC_SHIFT, KC_CTRL, KC_ALT. vk 0 for a plain character, character
// 0 for a key that types none; scanCode 0 when the keyboard gives none.
Keystroke MakeKeystroke(USHORT modifiers, USHORT vk, unsigned char character, USHORT repeat = 1,
                        USHORT scanCode = 0);

}  // namespace pm
