// Static controls: texts as QLabel, group boxes as QGroupBox, icons and
// bitmaps as a QLabel showing the picture.
#pragma once

#include "platform/qt/window_snapshot.h"

class QGroupBox;
class QLabel;
class QWidget;

namespace pmqt {

QLabel* createTextLabel(QWidget* parent);
void syncTextLabel(QLabel& label, const WindowSnapshot& window);

void syncGroupBox(QGroupBox& box, const WindowSnapshot& window);

QLabel* createPictureLabel(QWidget* parent);
void syncPictureLabel(QLabel& label, const WindowSnapshot& window);

// Qt's alignment for the DT_* bits of a static text's style.
Qt::Alignment alignmentOf(ULONG style);

}  // namespace pmqt
