#include "platform/qt/static_widgets.h"

#include <algorithm>

#include <QGroupBox>
#include <QLabel>

#include "platform/pm/styles.h"
#include "platform/qt/cp437.h"
#include "platform/qt/mnemonic_text.h"
#include "platform/qt/pictures.h"

namespace pmqt {

namespace {

Qt::Alignment horizontal(ULONG style)
{
    if (style & DT_CENTER)
        return Qt::AlignHCenter;
    if (style & DT_RIGHT)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

Qt::Alignment vertical(ULONG style)
{
    if (style & DT_VCENTER)
        return Qt::AlignVCenter;
    if (style & DT_BOTTOM)
        return Qt::AlignBottom;
    return Qt::AlignTop;
}

// "~" is a mnemonic marker only with DT_MNEMONIC; otherwise it is shown.
QString shownText(const WindowSnapshot& window)
{
    return (window.style & DT_MNEMONIC) ? TextWithoutMnemonic(window.text) : FromCp437(window.text);
}

}  // namespace

Qt::Alignment AlignmentOf(ULONG style)
{
    return horizontal(style) | vertical(style);
}

QLabel* CreateTextLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);  // never read a text as markup
    return label;
}

void SyncTextLabel(QLabel& label, const WindowSnapshot& window)
{
    QString text = shownText(window);
    label.setText(text);
    label.setAlignment(AlignmentOf(window.style));
    label.setWordWrap((window.style & DT_WORDBREAK) != 0);
    label.setAccessibleName(text);
}

void SyncGroupBox(QGroupBox& box, const WindowSnapshot& window)
{
    QString title = shownText(window);
    box.setTitle(title);
    box.setAccessibleName(title);
}

QLabel* CreatePictureLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void SyncPictureLabel(QLabel& label, const WindowSnapshot& window)
{
    if (window.picture) {
        label.setPixmap(ResourcePixmap(*window.picture));
        label.setAccessibleName(QString());
    } else if (window.systemIcon) {
        int size = std::max(1, static_cast<int>(std::min(window.rect.cx, window.rect.cy)));
        label.setPixmap(SystemIconPixmap(window.systemIcon, size));
        label.setAccessibleName(SystemIconName(window.systemIcon));
    } else {
        label.clear();
    }
}

}  // namespace pmqt
