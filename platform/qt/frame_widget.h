// Frame windows drawn as Qt top-level windows: the window manager draws the
// title bar, system menu and sizing border; the frame shows the title bar's
// text and the frame's icon.
#pragma once

#include "platform/qt/window_snapshot.h"

class QWidget;

namespace pmqt {

QWidget* CreateTopLevel(const WindowSnapshot& window);
void SyncFrame(QWidget& frame, const WindowSnapshot& window);

}  // namespace pmqt
