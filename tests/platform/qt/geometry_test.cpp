// The platform's bottom-left origin against Qt's top-left one.
#include <gtest/gtest.h>

#include "platform/qt/geometry.h"

using namespace pmqt;

namespace {
struct FlipCase {
    const char* what;
    PmRect model;
    int parentHeight;
    QRect qt;
};

// Qt's y is the parent's height less the model's y and height: 768 - 76 - 608 = 84 for the main
// window, and 100 + 10 - 30 = 80 for the one reaching below its parent.
const FlipCase kFlips[] = {
    {"main window on a 1024x768 screen", {102, 76, 816, 608}, 768, QRect(102, 84, 816, 608)},
    {"child at the bottom left", {0, 0, 50, 20}, 200, QRect(0, 180, 50, 20)},
    {"child filling its parent", {0, 0, 300, 200}, 200, QRect(0, 0, 300, 200)},
    {"child at the top", {10, 170, 40, 30}, 200, QRect(10, 0, 40, 30)},
    {"empty window", {5, 5, 0, 0}, 100, QRect(5, 95, 0, 0)},
    {"window partly below its parent", {0, -10, 20, 30}, 100, QRect(0, 80, 20, 30)},
};
}  // namespace

TEST(Geometry, RectanglesFlipBetweenTheOrigins)
{
    for (const FlipCase& c : kFlips) {
        EXPECT_EQ(toQtRect(c.model, c.parentHeight), c.qt) << c.what;
        // The flip is its own inverse, so each row is checked in both directions.
        EXPECT_EQ(fromQtRect(c.qt, c.parentHeight), c.model) << c.what;
    }
}

TEST(Geometry, PointsCountRowsFromTheBottom)
{
    struct Case {
        QPoint qt;
        int height;
        LONG x, y;
    };
    const Case cases[] = {
        {QPoint(0, 0), 100, 0, 99},  // top row
        {QPoint(0, 99), 100, 0, 0},  // bottom row
        {QPoint(7, 40), 100, 7, 59},
    };
    for (const Case& c : cases) {
        // A point names a row of pixels, not an edge, hence one less than for rectangles: Qt row
        // 40 of 100 is 100 - 1 - 40 = 59 from the bottom.
        POINTL p = pointFromQt(c.qt, c.height);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y) << "Qt y " << c.qt.y();
    }
}
