// Static controls: texts as QLabel, group boxes as QGroupBox, icons and
// bitmaps as a QLabel showing the picture.
#pragma once

#include <QFont>

#include "platform/qt/window_snapshot.h"

class QGroupBox;
class QLabel;
class QWidget;

namespace pmqt {

QLabel* createTextLabel(QWidget* parent);
// font, or the largest pixel size of it whose lines are no taller than height.
QFont FontFittingHeight(const QFont& font, int height);
void syncTextLabel(QLabel& label, const WindowSnapshot& window);

QGroupBox* CreateGroupBox(QWidget* parent);
void syncGroupBox(QGroupBox& box, const WindowSnapshot& window);

QLabel* createPictureLabel(QWidget* parent);
void syncPictureLabel(QLabel& label, const WindowSnapshot& window);

// Qt's alignment for the DT_* bits of a static text's style.
Qt::Alignment alignmentOf(ULONG style);

}  // namespace pmqt
