// The standard dialogs drawn with Qt's own choosers (font, file), which work
// their own keys and focus instead of the model's.
#pragma once

#include "platform/qt/file_chooser.h"
#include "platform/qt/font_chooser.h"

namespace pmqt {

inline bool IsOwnKeysChooser(const QWidget* widget)
{
    return IsFontChooserWidget(widget) || IsFileChooserWidget(widget);
}

}  // namespace pmqt
