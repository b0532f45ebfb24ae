// Qt key presses as the platform's WM_CHAR parameters.
#include <gtest/gtest.h>

#include "platform/pm/messages.h"
#include "platform/qt/key_translation.h"

using namespace pmqt;

namespace {
struct KeyCase {
    const char* what;
    KeyPress press;
    USHORT flags;  // without KC_SCANCODE
    USHORT character;
    // 0 in the rows whose flags lack KC_VIRTUALKEY.
    USHORT vk;
};

// Text decides the character where it is usable. With Alt+X the text is empty, so the letter comes
// from the key code and Shift makes it a capital; with Ctrl+c the text is the control code 3, and
// the letter is expected in its place. Return and keypad Enter give the same character and differ
// in the virtual key.
const KeyCase kKeys[] = {
    {"letter", {Qt::Key_A, Qt::NoModifier, "a"}, KC_CHAR, 'a', 0},
    {"capital", {Qt::Key_A, Qt::ShiftModifier, "A"}, KC_CHAR | KC_SHIFT, 'A', 0},
    {"Alt+x, the exit accelerator", {Qt::Key_X, Qt::AltModifier, "x"}, KC_CHAR | KC_ALT, 'x', 0},
    {"Alt+X without text",
     {Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier, ""},
     KC_CHAR | KC_ALT | KC_SHIFT,
     'X',
     0},
    {"Ctrl+c gives the letter, not a control code",
     {Qt::Key_C, Qt::ControlModifier, "\x03"},
     KC_CHAR | KC_CTRL,
     'c',
     0},
    {"u umlaut in code page 437",
     {Qt::Key_Udiaeresis, Qt::NoModifier, QString::fromUtf8("ü")},
     KC_CHAR,
     0x81,
     0},
    {"one half", {0, Qt::NoModifier, QString::fromUtf8("½")}, KC_CHAR, 0xAB, 0},
    {"Enter", {Qt::Key_Return, Qt::NoModifier, "\r"}, KC_CHAR | KC_VIRTUALKEY, '\r', VK_NEWLINE},
    {"keypad Enter", {Qt::Key_Enter, Qt::KeypadModifier, "\r"}, KC_CHAR | KC_VIRTUALKEY, '\r', VK_ENTER},
    {"Escape", {Qt::Key_Escape, Qt::NoModifier, "\x1b"}, KC_CHAR | KC_VIRTUALKEY, 0x1b, VK_ESC},
    {"Tab", {Qt::Key_Tab, Qt::NoModifier, "\t"}, KC_CHAR | KC_VIRTUALKEY, '\t', VK_TAB},
    {"Shift+Tab", {Qt::Key_Backtab, Qt::ShiftModifier, ""}, KC_VIRTUALKEY | KC_SHIFT, 0, VK_BACKTAB},
    {"Space", {Qt::Key_Space, Qt::NoModifier, " "}, KC_CHAR | KC_VIRTUALKEY, ' ', VK_SPACE},
    {"Ctrl+Insert, the add accelerator",
     {Qt::Key_Insert, Qt::ControlModifier, ""},
     KC_VIRTUALKEY | KC_CTRL,
     0,
     VK_INSERT},
    {"Ctrl+Delete", {Qt::Key_Delete, Qt::ControlModifier, ""}, KC_VIRTUALKEY | KC_CTRL, 0, VK_DELETE},
    {"F1", {Qt::Key_F1, Qt::NoModifier, ""}, KC_VIRTUALKEY, 0, VK_F1},
    {"F10", {Qt::Key_F10, Qt::NoModifier, ""}, KC_VIRTUALKEY, 0, VK_F10},
    {"arrow down", {Qt::Key_Down, Qt::NoModifier, ""}, KC_VIRTUALKEY, 0, VK_DOWN},
    {"Alt alone", {Qt::Key_Alt, Qt::AltModifier, ""}, KC_VIRTUALKEY | KC_ALT, 0, VK_ALT},
};
}  // namespace

TEST(KeyTranslation, KeysBecomeCharacterMessages)
{
    for (const KeyCase& c : kKeys) {
        auto message = translateKeyPress(c.press);
        // Has to be an assertion that stops the test, as the lines below dereference the message.
        ASSERT_TRUE(message.has_value()) << c.what;
        // The low half of mp1 holds the flags; mp2 holds the character in its low half and the
        // virtual key in its high half. These rows give no scan code, so KC_SCANCODE must be
        // absent.
        EXPECT_EQ(SHORT1FROMMP(message->mp1), c.flags) << c.what;
        EXPECT_EQ(SHORT1FROMMP(message->mp2), c.character) << c.what;
        EXPECT_EQ(SHORT2FROMMP(message->mp2), c.vk) << c.what;
    }
}

TEST(KeyTranslation, RepeatCountAndScanCodeShareTheSecondHalf)
{
    auto message = translateKeyPress({Qt::Key_B, Qt::NoModifier, "b", 3, 0x38});
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(SHORT1FROMMP(message->mp1), KC_CHAR | KC_SCANCODE);
    // The repeat count sits in the low byte and the scan code in the high byte: 3 and 0x38 give
    // 0x3803.
    EXPECT_EQ(SHORT2FROMMP(message->mp1), 3 | (0x38 << 8));
}

TEST(KeyTranslation, CharactersTheCodePageCannotHoldAreNotTyped)
{
    // The key code is 0, so the text is the sole source of a character. The last one takes two
    // UTF-16 units in a QString, which must not come out as two characters or as half of one.
    for (const char* text : {"€", "中", "😀"})
        EXPECT_FALSE(translateKeyPress({0, Qt::NoModifier, QString::fromUtf8(text)}).has_value()) << text;
    // A key with neither text nor a matching virtual key gives no message, rather than one with
    // empty flags.
    EXPECT_FALSE(translateKeyPress({Qt::Key_VolumeUp, Qt::NoModifier, ""}).has_value());
}
