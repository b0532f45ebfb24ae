// Frame windows drawn as Qt top-level windows: the window manager draws the
// title bar, system menu and sizing border; the frame shows the title bar's
// text and the frame's icon.
#pragma once

#include <QSize>

#include "platform/qt/window_snapshot.h"

class QWidget;

namespace pmqt {

QWidget* createTopLevel(const WindowSnapshot& window);
void syncFrame(QWidget& frame, const WindowSnapshot& window);

// The window manager's decorations for the frame controls the frame asked for.
Qt::WindowFlags windowFlagsOf(const WindowSnapshot& window);

// Whether the user may size the window (it has a sizing border); a window
// without one keeps the size the model gives it.
bool userSizable(const WindowSnapshot& window);

// Fixes a window that the user may not size at `size`, frees one that he may.
void keepSizable(QWidget& frame, const WindowSnapshot& window, QSize size);

}  // namespace pmqt
