// Pictures of the program's resources (PNG bytes) and of the system's own
// icons and pointers, as Qt pixmaps, icons and cursors.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

#include "platform/pm/resources.h"

namespace pmqt {

QPixmap ResourcePixmap(const ImageResource& picture);

// A system icon (SPTR_ICON*) at the given size; a null pixmap for others.
QPixmap SystemIconPixmap(LONG systemId, int size);

// How a system icon is read aloud ("Warning"), empty for others.
QString SystemIconName(LONG systemId);

// The cursor a pointer handle shows: its picture with its hot spot, the
// arrow for 0, the system arrow and handles without a picture.
QCursor PointerCursor(HPOINTER pointer);

// A frame's icon; a null icon when the handle has no picture.
QIcon PointerIcon(HPOINTER pointer);

}  // namespace pmqt
