/*
 * Paints a value set from a private copy of the model's state and turns mouse presses into
 * messages for the model. sync() takes the copy and the style and asks for a repaint. Painting and
 * hit testing both go through itemRect(), so a click finds the item drawn at that spot. A click
 * changes nothing here: report() posts the item, and a new selection shows once sync() has copied
 * it in.
 */
#include "platform/qt/value_set_widgets.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "platform/pm/presparams.h"
#include "platform/pm/styles.h"
#include "platform/pm/win.h"
#include "platform/qt/appearance.h"

namespace pmqt {

namespace {

constexpr int kBorder = 2;  // VS_BORDER's frame
constexpr int kGap = 2;     // between items, where the selection frame is drawn

// The state is copied while the window lock is held, so painting and hit testing need no lock
// later. Where no value set state is found, a default one stands in.
pm::ValueSetState stateOf(HWND hwnd)
{
    pm::WindowLockGuard lock(pm::windowLock());
    auto* state = pm::controlState<pm::ValueSetState>(hwnd);
    return state ? *state : pm::ValueSetState{};
}

}  // namespace

ModelValueSet::ModelValueSet(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd)
{
}

void ModelValueSet::sync(const WindowSnapshot& window)
{
    shown_ = stateOf(hwnd_);
    style_ = window.style;
    update();
}

QRect ModelValueSet::gridRect() const
{
    const int border = (style_ & VS_BORDER) ? kBorder : 0;
    return rect().adjusted(border, border, -border, -border);
}

QRect ModelValueSet::itemRect(int row, int column) const
{
    const QRect grid = gridRect();
    // At least 1, so that a set without rows or columns never divides by zero.
    const int columns = std::max<int>(shown_.columns, 1);
    const int rows = std::max<int>(shown_.rows, 1);
    // Edges come from the whole width, not from a rounded cell width added up, so neighbours meet
    // without gaps: 100 pixels in 3 columns split at 0, 33, 66 and 100.
    const int left = grid.left() + grid.width() * (column - 1) / columns;
    const int right = grid.left() + grid.width() * column / columns;
    const int top = grid.top() + grid.height() * (row - 1) / rows;
    const int bottom = grid.top() + grid.height() * row / rows;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

std::pair<int, int> ModelValueSet::itemAt(QPoint point) const
{
    for (int row = 1; row <= shown_.rows; ++row)
        for (int column = 1; column <= shown_.columns; ++column)
            if (itemRect(row, column).contains(point))
                return {row, column};
    return {0, 0};
}

void ModelValueSet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (style_ & VS_BORDER) {
        painter.setPen(QPen(palette().color(QPalette::Dark), 1));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    for (int row = 1; row <= shown_.rows; ++row) {
        for (int column = 1; column <= shown_.columns; ++column) {
            const QRect cell = itemRect(row, column);
            // Items lie row by row from slot 0: row 2, column 3 in a set of 4 columns is 1 * 4 + 2
            // = 6.
            const std::size_t slot = static_cast<std::size_t>(row - 1) * shown_.columns + (column - 1);
            ULONG rgb = 0;
            // A slot past the end of the items, or an index without an RGB value, gets no patch.
            // The patch starts 3 pixels inside the cell, clear of the selection frame.
            if ((style_ & VS_COLORINDEX) && slot < shown_.items.size() &&
                PmColorIndexToRgb(static_cast<LONG>(shown_.items[slot]), &rgb))
                painter.fillRect(cell.adjusted(kGap + 1, kGap + 1, -kGap - 1, -kGap - 1), colorFromRgb(rgb));
            if (row == shown_.selectedRow && column == shown_.selectedColumn) {
                painter.setPen(QPen(palette().color(QPalette::WindowText), kGap));
                painter.drawRect(cell.adjusted(1, 1, -1, -1));
                if (hasFocus())
                    drawFocus(painter, cell);
            }
        }
    }
    // With nothing selected the focus still shows, around the whole grid.
    if (shown_.selectedRow == 0 && hasFocus())
        drawFocus(painter, gridRect());
}

void ModelValueSet::drawFocus(QPainter& painter, const QRect& around)
{
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = around;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void ModelValueSet::report(QMouseEvent* event, Click click)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const auto [row, column] = itemAt(event->position().toPoint());
    // Rows count from 1, so 0 means that the click hit no item.
    if (row)
        WinPostMsg(hwnd_, PMM_USERITEM, MPFROM2SHORT(static_cast<USHORT>(row), static_cast<USHORT>(column)),
                   MPFROMSHORT(click == Click::Double ? 1 : 0));
}

void ModelValueSet::mousePressEvent(QMouseEvent* event)
{
    report(event, Click::Single);
}

void ModelValueSet::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers a normal press first, so a double click posts the item twice: with mp2 0, then
    // with 1.
    report(event, Click::Double);
}

void ModelValueSet::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

}  // namespace pmqt
