// Qt key presses as the platform's WM_CHAR parameters.
#include <gtest/gtest.h>

#include "platform/automation/user.h"
#include "platform/pm/messages.h"
#include "platform/qt/key_translation.h"

using namespace pmqt;

namespace {
// Two tables drive translateKeyPress directly, with no window or event loop. The first sets each
// Qt key press beside the flags, character and virtual key expected in the message; the second
// sets it beside the keystroke the automation builds for the same key. The flags lie in the low
// half of mp1, with repeat count and scan code in its high half, while mp2 holds the character low
// and the virtual key high. A press that cannot be expressed yields an empty optional.
struct KeyCase {
    const char* what;
    KeyPress press;
    USHORT flags;  // without KC_SCANCODE
    // In code page 437, not Unicode: ü is 0x81. 0 when the key gives no character.
    USHORT character;
    // 0 for a key that is only a character; Enter, Tab, Escape and Space carry both.
    USHORT vk;
};

// The rows where Qt's text is no direct answer matter most. Ctrl+c arrives with the text 0x03 but
// must give 'c', and Alt+Shift+X arrives with no text, so 'X' has to come from the key and the
// Shift state. One half has key 0, so there the text alone decides. The two Enter keys share a
// character and differ only in virtual key.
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
        // An ASSERT, since the lines below dereference the optional; a failure ends the whole
        // loop, so later rows go untested.
        ASSERT_TRUE(message.has_value()) << c.what;
        // Compared as a whole, so a stray flag fails too. No row gives a scan code, and therefore
        // KC_SCANCODE must be absent.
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
    // Repeat count in the low byte, scan code in the high byte: 3 and 0x38 make 0x3803.
    EXPECT_EQ(SHORT2FROMMP(message->mp1), 3 | (0x38 << 8));
}

TEST(KeyTranslation, CharactersTheCodePageCannotHoldAreNotTyped)
{
    // Key 0 leaves only the text to go by. The last one lies outside the basic plane and takes two
    // UTF-16 units in a QString.
    for (const char* text : {"€", "中", "😀"})
        EXPECT_FALSE(translateKeyPress({0, Qt::NoModifier, QString::fromUtf8(text)}).has_value()) << text;
    // Neither text nor a virtual key to send, so there is no message at all.
    EXPECT_FALSE(translateKeyPress({Qt::Key_VolumeUp, Qt::NoModifier, ""}).has_value());
}

namespace {
// A key as the automation presses it, beside the same key from the keyboard.
struct SameKeyCase {
    const char* what;
    KeyPress press;
    // A plain function pointer is enough because the lambdas capture nothing; the keystroke is
    // built when the test runs, not when the table is initialised.
    pm::Keystroke (*automation)();
};

// Tab, Enter and Space appear twice, as a key and as a character, and both ways must give the same
// message. For Shift+Tab the automation is given VK_TAB with KC_SHIFT, while Qt reports a separate
// Backtab key; the two must still meet. A capital 'K' is passed without flags, so the automation
// has to add Shift by itself.
const SameKeyCase kSameKeys[] = {
    {"Tab", {Qt::Key_Tab, Qt::NoModifier, "\t"}, [] { return automation::User::keystrokeOfKey(VK_TAB); }},
    {"Tab typed as a character", {Qt::Key_Tab, Qt::NoModifier, "\t"},
     [] { return automation::User::keystrokeOfCharacter('\t'); }},
    {"Shift+Tab", {Qt::Key_Backtab, Qt::ShiftModifier, ""},
     [] { return automation::User::keystrokeOfKey(VK_TAB, KC_SHIFT); }},
    {"Enter", {Qt::Key_Return, Qt::NoModifier, "\r"}, [] { return automation::User::keystrokeOfKey(VK_NEWLINE); }},
    {"Enter typed as a character", {Qt::Key_Return, Qt::NoModifier, "\r"},
     [] { return automation::User::keystrokeOfCharacter('\r'); }},
    {"keypad Enter", {Qt::Key_Enter, Qt::KeypadModifier, "\r"},
     [] { return automation::User::keystrokeOfKey(VK_ENTER); }},
    {"Escape", {Qt::Key_Escape, Qt::NoModifier, "\x1b"}, [] { return automation::User::keystrokeOfKey(VK_ESC); }},
    {"Space", {Qt::Key_Space, Qt::NoModifier, " "}, [] { return automation::User::keystrokeOfKey(VK_SPACE); }},
    {"Space typed as a character", {Qt::Key_Space, Qt::NoModifier, " "},
     [] { return automation::User::keystrokeOfCharacter(' '); }},
    {"Backspace", {Qt::Key_Backspace, Qt::NoModifier, "\b"},
     [] { return automation::User::keystrokeOfKey(VK_BACKSPACE); }},
    {"letter", {Qt::Key_K, Qt::NoModifier, "k"}, [] { return automation::User::keystrokeOfCharacter('k'); }},
    {"capital", {Qt::Key_K, Qt::ShiftModifier, "K"}, [] { return automation::User::keystrokeOfCharacter('K'); }},
    {"digit", {Qt::Key_7, Qt::NoModifier, "7"}, [] { return automation::User::keystrokeOfCharacter('7'); }},
    {"Alt+o, a mnemonic", {Qt::Key_O, Qt::AltModifier, "o"},
     [] { return automation::User::keystrokeOfCharacter('o', KC_ALT); }},
    {"Ctrl+Insert", {Qt::Key_Insert, Qt::ControlModifier, ""},
     [] { return automation::User::keystrokeOfKey(VK_INSERT, KC_CTRL); }},
    {"F1", {Qt::Key_F1, Qt::NoModifier, ""}, [] { return automation::User::keystrokeOfKey(VK_F1); }},
    {"arrow up", {Qt::Key_Up, Qt::NoModifier, ""}, [] { return automation::User::keystrokeOfKey(VK_UP); }},
};
}  // namespace

// A handler that looks at the character before the key code is tested as it
// runs for a user only if the automation sends what the keyboard sends.
TEST(KeyTranslation, TheAutomationSendsWhatTheKeyboardSends)
{
    for (const SameKeyCase& c : kSameKeys) {
        const auto keyboard = translateKeyPress(c.press);
        ASSERT_TRUE(keyboard.has_value()) << c.what;
        const pm::Keystroke automated = c.automation();
        // Both parameters are compared whole, so repeat count and scan code have to agree as well
        // as flags, character and virtual key.
        EXPECT_EQ(automated.mp1, keyboard->mp1) << c.what;
        EXPECT_EQ(automated.mp2, keyboard->mp2) << c.what;
    }
}
