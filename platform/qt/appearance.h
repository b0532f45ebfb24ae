// A window's own font and colours onto its widget. What a window does not set
// itself it inherits from its parent, in the model and in Qt alike, so only
// the window's own presentation parameters are applied.
#pragma once

#include <QColor>

#include "platform/qt/window_snapshot.h"

class QWidget;

namespace pmqt {

QColor colorFromRgb(ULONG rgb);

void applyAppearance(QWidget& widget, const WindowSnapshot& window);

}  // namespace pmqt
