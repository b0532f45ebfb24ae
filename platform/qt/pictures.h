// Pictures of the program's resources (PNG bytes) and of the system's own
// icons and pointers, as Qt pixmaps, icons and cursors.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

#include "platform/pm/resources.h"

namespace pmqt {

// The picture for a screen of that pixel ratio: its art at twice the size
// (with a device pixel ratio of 2) on a screen of 1.5 or more, where there
// is such art; the same size in device-independent pixels either way.
QPixmap resourcePixmap(const ImageResource& picture, qreal devicePixelRatio = 1.0);

// A system icon (SPTR_ICON*) at the given size; a null pixmap for others.
QPixmap systemIconPixmap(LONG systemId, int size);

// How a system icon is read aloud ("Warning"), empty for others.
QString systemIconName(LONG systemId);

// The cursor a pointer handle shows: its picture with its hot spot, the
// arrow for 0, the system arrow and handles without a picture.
QCursor pointerCursor(HPOINTER pointer);

// A frame's icon; a null icon when the handle has no picture.
QIcon pointerIcon(HPOINTER pointer);

}  // namespace pmqt
