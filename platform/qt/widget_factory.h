// The Qt widget for each kind of window, and bringing its content (text,
// check state, items, picture) in line with the model.
#pragma once

#include "platform/qt/window_snapshot.h"

class QWidget;

namespace pmqt {

// nullptr for windows that have no widget of their own (title bars). A
// window whose parent is the desktop becomes a top-level window.
QWidget* createWidget(const WindowSnapshot& window, QWidget* parent);

void syncContent(QWidget& widget, const WindowSnapshot& window);

// A widget that a control's own widget already has for one of its child
// windows (a container's record areas), or nullptr. The control places it.
QWidget* adoptedWidget(const WindowSnapshot& window, QWidget& parent);

}  // namespace pmqt
