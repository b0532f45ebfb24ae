// A Qt key press as the platform's WM_CHAR: flags, repeat count, scan code,
// character (code page 437) and virtual key.
#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <Qt>

#include "platform/pm/keystroke.h"
#include "platform/pm/types.h"

class QKeyEvent;

namespace pmqt {

struct KeyPress {
    int key = 0;  // Qt::Key
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;  // what Qt says the key types
    int repeat = 1;
    quint32 scanCode = 0;  // native, 0 when unknown
};

using CharMessage = pm::Keystroke;

// Nothing when the key neither types a character code page 437 holds nor is
// one of the virtual keys.
std::optional<CharMessage> translateKeyPress(const KeyPress& press);
std::optional<CharMessage> translateKeyPress(const QKeyEvent& event);

// What a key types, as a user hears it: its message; one message per byte
// where the character's near form takes several ("..." for the ellipsis);
// none, and refused, when it types a character that code page 437 has no
// form for, so that the bell says it was not typed.
struct Typing {
    std::vector<CharMessage> messages;
    bool refused = false;
};
Typing translateTyping(const KeyPress& press);
Typing translateTyping(const QKeyEvent& event);

}  // namespace pmqt
