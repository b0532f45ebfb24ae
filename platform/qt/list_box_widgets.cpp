#include "platform/qt/list_box_widgets.h"

#include <QMouseEvent>

#include "platform/pm/controls/list_box.h"
#include "platform/pm/win.h"
#include "platform/qt/qstring_cp437.h"

namespace pmqt {

ModelListBox::ModelListBox(HWND hwnd, QWidget* parent) : QListWidget(parent), hwnd_(hwnd)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

void ModelListBox::sync()
{
    const pm::ItemList list = pm::itemListCopyOf<pm::ListBoxState>(hwnd_);
    if (list.items != items_) {
        items_ = list.items;
        clear();
        for (const std::string& item : items_)
            addItem(FromCp437(item));
    }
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
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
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
    event->ignore();
}

}  // namespace pmqt
