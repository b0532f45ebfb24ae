/*
 * Flips the y axis between bottom-left and top-left origins for rectangles and points.
 */
#include "platform/qt/geometry.h"

namespace pmqt {

QRect toQtRect(const PmRect& rect, int parentHeight)
{
    // With a parent 100 high, y 10 and cy 20 give a top of 70.
    return QRect(rect.x, parentHeight - rect.y - rect.cy, rect.cx, rect.cy);
}

PmRect fromQtRect(const QRect& rect, int parentHeight)
{
    return PmRect{rect.x(), parentHeight - rect.y() - rect.height(), rect.width(), rect.height()};
}

POINTL pointFromQt(const QPoint& point, int windowHeight)
{
    // The 1 is needed because rows count from 0: at height 100, Qt's row 99 becomes 0.
    return POINTL{point.x(), windowHeight - 1 - point.y()};
}

}  // namespace pmqt
