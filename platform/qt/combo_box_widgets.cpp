#include "platform/qt/combo_box_widgets.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QRegion>

#include "platform/pm/controls/combo_box.h"
#include "platform/pm/win.h"
#include "platform/qt/qstring_cp437.h"

namespace pmqt {

ModelComboBox::ModelComboBox(HWND hwnd, QWidget* parent)
    : QWidget(parent), hwnd_(hwnd), field_(new QComboBox(this))
{
    field_->setEditable(false);
    field_->setFocusPolicy(Qt::TabFocus);  // keys go to the model's focus window
    field_->setMaxVisibleItems(10);
    setFocusProxy(field_);
    QObject::connect(field_, &QComboBox::activated, this, [this](int index) { chosen(index); });
}

void ModelComboBox::labelFieldAs(const QString& text)
{
    if (!fieldLabel_) {
        fieldLabel_ = new QLabel(this);
        fieldLabel_->setTextFormat(Qt::PlainText);
        fieldLabel_->hide();
    }
    fieldLabel_->setText(text);
    fieldLabel_->setBuddy(field_);
}

void ModelComboBox::sync()
{
    const pm::ItemList list = pm::itemListCopyOf<pm::ComboBoxState>(hwnd_);
    ++applying_;
    if (list.items != items_) {
        items_ = list.items;
        field_->clear();
        for (const std::string& item : items_)
            field_->addItem(FromCp437(item));
    }
    showSelection(list.selected);
    --applying_;
}

void ModelComboBox::showSelection(int selected)
{
    const int shown = selected >= 0 && selected < field_->count() ? selected : -1;
    if (field_->currentIndex() != shown)
        field_->setCurrentIndex(shown);
}

void ModelComboBox::chosen(int index)
{
    if (applying_ || index < 0)
        return;
    WinPostMsg(hwnd_, PMM_USERITEM, MPFROMSHORT(static_cast<USHORT>(index)), 0);
    // Qt has moved its own current item; until the model answers it shows the model's.
    ++applying_;
    showSelection(pm::itemListCopyOf<pm::ComboBoxState>(hwnd_).selected);
    --applying_;
}

// The field is the top line: as high as Qt's combo box wants, at most the whole.
void ModelComboBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int lineHeight = std::min(height(), field_->sizeHint().height());
    field_->setGeometry(0, 0, width(), lineHeight);
    setMask(QRegion(0, 0, width(), lineHeight));
}

}  // namespace pmqt
