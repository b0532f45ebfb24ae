// Value sets drawn as a grid of colour patches with the model's selected
// item, if any, framed. A click on an item is reported as PMM_USERITEM with its row
// and column (a double click with mp2 1); the model selects.
#pragma once

#include <QWidget>

class QPainter;

#include "platform/pm/controls/value_set.h"
#include "platform/qt/window_snapshot.h"

namespace pmqt {

class ModelValueSet : public QWidget {
public:
    ModelValueSet(HWND hwnd, QWidget* parent);
    void sync(const WindowSnapshot& window);

    // Where item (row, column), counted from 1, is drawn; and the item at a
    // point, (0, 0) for none.
    QRect itemRect(int row, int column) const;
    std::pair<int, int> itemAt(QPoint point) const;

    // The state as last drawn.
    const pm::ValueSetState& shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Click {
        Single,
        Double
    };
    void report(QMouseEvent* event, Click click);
    QRect gridRect() const;
    void drawFocus(QPainter& painter, const QRect& around);

    HWND hwnd_;
    pm::ValueSetState shown_;  // a copy of the model's rows, columns, items and selection
    ULONG style_ = 0;          // VS_* as last drawn
};

}  // namespace pmqt
