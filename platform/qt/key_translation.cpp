/*
 * Turns a Qt key press into the keystroke messages the model takes. The table of virtual keys and
 * the F1 to F10 range are tried first, then the text the key types, converted to code page 437.
 * translateTyping builds on translateKeyPress and handles what that turns down: a character whose
 * near form takes several bytes, and one with no form, which it marks as refused. The QKeyEvent
 * overloads only copy the event into a KeyPress, so the logic itself works on plain values.
 */
#include "platform/qt/key_translation.h"

#include <algorithm>
#include <array>

#include <QKeyEvent>

#include "platform/pm/messages.h"
#include "platform/qt/qstring_cp437.h"

namespace pmqt {

namespace {

struct VirtualKey {
    int qtKey;
    USHORT vk;
};

// Qt reports Shift+Tab as a key of its own, Key_Backtab, hence its separate row; Alt and AltGr
// share VK_ALT. The array's size is written out, so a new row needs the count raised as well.
constexpr std::array<VirtualKey, 21> kVirtualKeys = {{
    {Qt::Key_Backspace, VK_BACKSPACE},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_BACKTAB},
    {Qt::Key_Return, VK_NEWLINE},
    {Qt::Key_Enter, VK_ENTER},
    {Qt::Key_Escape, VK_ESC},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PAGEUP},
    {Qt::Key_PageDown, VK_PAGEDOWN},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CTRL},
    {Qt::Key_Alt, VK_ALT},
    {Qt::Key_AltGr, VK_ALT},
}};

std::optional<VirtualKey> virtualKey(int qtKey)
{
    for (const VirtualKey& entry : kVirtualKeys)
        if (entry.qtKey == qtKey)
            return entry;
    // Relies on the VK_F codes being consecutive: F3 gives VK_F1 + 2. F11 and above have no
    // virtual key here.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F10)
        return VirtualKey{qtKey, static_cast<USHORT>(VK_F1 + (qtKey - Qt::Key_F1))};
    return std::nullopt;
}

// With Ctrl held Qt reports a control character, and with Alt some systems
// report no text at all; the platform gives the letter or digit itself.
std::optional<unsigned char> letterOrDigit(const KeyPress& press)
{
    // Shift alone decides the case, not Caps Lock: Ctrl+A gives 'a' and Ctrl+Shift+A gives 'A'.
    bool shifted = press.modifiers.testFlag(Qt::ShiftModifier);
    if (press.key >= Qt::Key_A && press.key <= Qt::Key_Z)
        return static_cast<unsigned char>((shifted ? 'A' : 'a') + (press.key - Qt::Key_A));
    if (press.key >= Qt::Key_0 && press.key <= Qt::Key_9)
        return static_cast<unsigned char>('0' + (press.key - Qt::Key_0));
    return std::nullopt;
}

// The one printable character a key types, if it types one.
std::optional<char32_t> typedCharacterOf(const KeyPress& press)
{
    // Decoding to UCS-4 first lets a surrogate pair count as one character. Empty text, several
    // characters, control characters and DEL all give nothing.
    const QList<uint> characters = press.text.toUcs4();
    if (characters.size() != 1 || characters.front() < 0x20 || characters.front() == 0x7F)
        return std::nullopt;
    return static_cast<char32_t>(characters.front());
}

std::optional<unsigned char> typedCharacter(const KeyPress& press)
{
    const bool chord = press.modifiers & (Qt::ControlModifier | Qt::AltModifier);
    // The key code goes before the text here: Ctrl+C carries the text 0x03, which typedCharacterOf
    // turns down, but its key gives 'c'. Chords with other keys fall through to the text.
    if (chord) {
        if (auto c = letterOrDigit(press))
            return c;
    }
    const std::optional<char32_t> typed = typedCharacterOf(press);
    if (!typed)
        return std::nullopt;
    const std::string form = typedAsCp437(*typed);
    // A single message holds one byte: an en dash passes as "-", while the ellipsis becomes three
    // bytes and is left to translateTyping.
    if (form.size() != 1)
        return std::nullopt;
    return static_cast<unsigned char>(form.front());
}

USHORT modifierFlags(Qt::KeyboardModifiers modifiers)
{
    USHORT flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= KC_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= KC_CTRL;
    if (modifiers & Qt::AltModifier)
        flags |= KC_ALT;
    return flags;
}

}  // namespace

std::optional<CharMessage> translateKeyPress(const KeyPress& press)
{
    USHORT vk = 0;
    unsigned char character = 0;
    // The virtual key wins over the text, so the space bar is sent as VK_SPACE although it also
    // types a character.
    if (auto entry = virtualKey(press.key)) {
        vk = entry->vk;
        character = pm::CharacterOfVirtualKey(vk);
    } else if (auto typed = typedCharacter(press)) {
        character = *typed;
    } else {
        return std::nullopt;
    }
    // A count of 0 still makes one keystroke, and 300 is cut to 255.
    const USHORT repeat = static_cast<USHORT>(std::clamp(press.repeat, 1, 255));
    return pm::MakeKeystroke(modifierFlags(press.modifiers), vk, character, repeat,
                             static_cast<USHORT>(press.scanCode & 0xFF));
}

std::optional<CharMessage> translateKeyPress(const QKeyEvent& event)
{
    return translateKeyPress(
        KeyPress{event.key(), event.modifiers(), event.text(), event.count(), event.nativeScanCode()});
}

Typing translateTyping(const KeyPress& press)
{
    if (auto message = translateKeyPress(press))
        return {{*message}, false};
    // A chord without a message returns an empty Typing that is not refused, so an unmapped
    // shortcut does not ring the bell.
    const bool chord = press.modifiers & (Qt::ControlModifier | Qt::AltModifier);
    const std::optional<char32_t> typed = chord ? std::nullopt : typedCharacterOf(press);
    if (!typed)
        return {};
    const std::string form = typedAsCp437(*typed);
    Typing typing;
    // A one-byte form has already been returned above, so the form is empty or has several bytes
    // here. The ellipsis gives three messages, each with the character '.' and virtual key 0.
    typing.refused = form.empty();
    const USHORT flags = modifierFlags(press.modifiers) | KC_CHAR;
    for (char byte : form)
        typing.messages.push_back({MPFROM2SHORT(flags, 1), MPFROM2SHORT(static_cast<unsigned char>(byte), 0)});
    return typing;
}

Typing translateTyping(const QKeyEvent& event)
{
    return translateTyping(
        KeyPress{event.key(), event.modifiers(), event.text(), event.count(), event.nativeScanCode()});
}

}  // namespace pmqt
