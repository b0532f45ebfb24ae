/*
 * Shows the model's list in a Qt list widget while the model keeps control of the selection. sync
 * copies the items and the selected index from the model, and mouse presses go back to it as
 * posted messages. A click therefore changes nothing on screen by itself; the new selection
 * appears with a later sync. Mouse and key handlers do not call Qt's own versions, which would
 * select on their own.
 */
#include "platform/qt/list_box_widgets.h"

#include <algorithm>

#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "platform/pm/controls/list_box.h"
#include "platform/pm/win.h"
#include "platform/qt/qstring_cp437.h"

namespace pmqt {

namespace {

// Items as high as the model's list box has them, so that the whole items
// its height was fitted to fill it.
class ItemHeightDelegate : public QStyledItemDelegate {
public:
    ItemHeightDelegate(HWND hwnd, QObject* parent) : QStyledItemDelegate(parent), hwnd_(hwnd) { }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Only the height is replaced; when the model gives none (0 or less), Qt's own stays.
        if (const LONG height = pm::listBoxItemHeightOf(hwnd_); height > 0)
            size.setHeight(static_cast<int>(height));
        return size;
    }

private:
    HWND hwnd_;
};

}  // namespace

ModelListBox::ModelListBox(HWND hwnd, QWidget* parent) : QListWidget(parent), hwnd_(hwnd)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setItemDelegate(new ItemHeightDelegate(hwnd, this));
    // The items lie inside the border the model allows for, whatever the style's frame.
    const int pad = std::max(0, static_cast<int>(pm::kListBoxBorder) - frameWidth());
    // A frame at least as wide as the model's border leaves a pad of 0, never a negative margin.
    setViewportMargins(pad, pad, pad, pad);
}

void ModelListBox::sync()
{
    const pm::ItemList list = pm::itemListCopyOf<pm::ListBoxState>(hwnd_);
    // Refilling drops Qt's selection and scroll position, so it is done only when the texts
    // differ.
    if (list.items != items_) {
        items_ = list.items;
        clear();
        for (const std::string& item : items_)
            addItem(FromCp437(item));
    }
    // Checked against the refilled list: with 3 items, an index of 3 or more counts as no
    // selection, so item(selected) below is not null.
    const int selected = list.selected >= 0 && list.selected < count() ? list.selected : -1;
    if (selected < 0) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    if (currentRow() != selected || !item(selected)->isSelected())
        setCurrentRow(selected, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(selected));
}

void ModelListBox::report(QMouseEvent* event, Click click)
{
    // Accepted before the button is checked, so that presses of other buttons do not travel on to
    // the parent either.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // A click below the last item has no valid index and posts nothing.
    if (index.isValid())
        WinPostMsg(hwnd_, PMM_USERITEM, MPFROMSHORT(static_cast<USHORT>(index.row())),
                   MPFROMSHORT(click == Click::Double ? 1 : 0));
}

void ModelListBox::mousePressEvent(QMouseEvent* event)
{
    report(event, Click::Single);
}

void ModelListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    report(event, Click::Double);
}

// Qt's own handling would move its current item and select by dragging.
void ModelListBox::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void ModelListBox::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ModelListBox::keyPressEvent(QKeyEvent* event)
{
    // An ignored key goes on to the parent widget, so the arrow keys do not move the selection
    // here.
    event->ignore();
}

}  // namespace pmqt
