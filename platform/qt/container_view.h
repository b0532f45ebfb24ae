// A container in details view drawn with Qt: two table views, one per pane,
// over one model, with a split bar between them (QSplitter) and the
// container title above. The views draw the container's state only: a click,
// a double click or a drag of the split bar is posted to the container, which
// decides and tells the back end, and sync() then shows what it decided.
#pragma once

#include <QTableView>
#include <QWidget>

#include "platform/pm/types.h"

class QLabel;
class QSplitter;

namespace pmqt {

class ColumnRangeModel;
class ContainerModel;

// One pane: rows of uniform height, no selection of its own, no grid. It
// holds only its own run of the model's columns, so that what it tells a
// screen reader is what it shows.
class ContainerPane : public QTableView {
public:
    ContainerPane(HWND container, ContainerModel* model, QWidget* parent);

    // Shows the model's columns first..first+count-1; whether that changed.
    bool showColumns(int first, int count);
    // The model's column shown as this pane's column 0.
    int firstColumn() const;
    // Qt's selection (and with Cursor::Shown its current row) follows the
    // container's selected row (-1 none), so that a screen reader reads it.
    enum class Cursor { Shown, None };
    void followSelection(int row, Cursor cursor);
    // The title of the model's column shows the view is sorted by it; -1 none.
    void showSortMark(int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    HWND container_;
    ColumnRangeModel* columns_;
};

class ContainerView : public QWidget {
public:
    ContainerView(HWND container, QWidget* parent);

    // Brings the drawing in line with the container's state.
    void sync();

    ContainerModel& model() const { return *model_; }
    ContainerPane& leftPane() const { return *left_; }
    ContainerPane& rightPane() const { return *right_; }
    QSplitter& splitter() const { return *splitter_; }
    QLabel& title() const { return *title_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyLook();
    void applySplit();
    void applyRowHeight();
    void sizeColumns();
    void keepRowInView(int row);
    void splitterMoved(int position);

    HWND container_;
    ContainerModel* model_;
    QLabel* title_;
    QSplitter* splitter_;
    ContainerPane* left_;
    ContainerPane* right_;
    int applying_ = 0;          // > 0 while the model's state is applied: Qt's reports are ours
    int lastSelectedRow_ = -1;  // the selection last kept in view
};

// The widget of a WC_CONTAINER window, for the back end's widget factory.
QWidget* createContainerView(HWND container, QWidget* parent);
void syncContainerView(QWidget& view);

}  // namespace pmqt
