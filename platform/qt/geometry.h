// The platform counts from the bottom left of the parent, Qt from the top
// left. Only these functions turn one into the other. A top-level window's
// parent is the screen.
#pragma once

#include <QPoint>
#include <QRect>

#include "platform/pm/types.h"

namespace pmqt {

// A window's rectangle as the model keeps it.
struct PmRect {
    LONG x = 0, y = 0, cx = 0, cy = 0;
    friend bool operator==(const PmRect&, const PmRect&) = default;
};

QRect toQtRect(const PmRect& rect, int parentHeight);
PmRect fromQtRect(const QRect& rect, int parentHeight);

// A point inside a window of the given height: the bottom row is y 0.
POINTL pointFromQt(const QPoint& point, int windowHeight);

}  // namespace pmqt
