// What a screen reader is told where Qt's own widget would tell it something
// else than the window shows: a frame reads as a window, a dialog frame as a
// dialog, a window's children in their Tab order, and the menu items, spin
// buttons, combo boxes and pictures of accessible_menu_item.h and
// accessible_fields.h.
#pragma once

#include "platform/qt/window_snapshot.h"

class QLabel;
class QWidget;

namespace pmqt {

// Installs the interfaces once; Qt's widgets answer for everything else.
void installAccessibleRoles();

// Marks a top-level widget as a dialog (or not) for the reader.
void setAccessibleDialog(QWidget& window, bool dialog);

// Marks a label that shows a picture, which the reader names after what it shows.
void markAsPicture(QWidget& label);

// Controls that show no text of their own to be known by: they are named by
// the static text before them.
bool NamedByLabel(ViewKind kind);

// The reader names control by label's text and relates the two (label for,
// labelled by).
void RelateToLabel(QWidget& control, QLabel& label);

}  // namespace pmqt
