// A Qt key press as the platform's WM_CHAR: flags, repeat count, scan code,
// character (code page 437) and virtual key.
#pragma once

#include <optional>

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

}  // namespace pmqt
