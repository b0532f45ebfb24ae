#include "platform/qt/button_widgets.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/pm/styles.h"
#include "platform/pm/win.h"
#include "platform/qt/mnemonic_text.h"

namespace pmqt {

namespace {

void reportClicks(QAbstractButton& button, HWND hwnd)
{
    QObject::connect(&button, &QAbstractButton::clicked, &button,
                     [hwnd] { WinPostMsg(hwnd, PMM_USERCLICK, 0, 0); });
}

// The mnemonic is underlined, but the key goes to the model, not to a Qt shortcut.
void syncLabel(QAbstractButton& button, const WindowSnapshot& window)
{
    button.setText(mnemonicText(window.text));
    button.setShortcut(QKeySequence());
    button.setAccessibleName(textWithoutMnemonic(window.text));
}

Qt::CheckState checkStateOf(USHORT check)
{
    switch (check) {
    case 0:
        return Qt::Unchecked;
    case 1:
        return Qt::Checked;
    default:
        return Qt::PartiallyChecked;
    }
}

}  // namespace

ModelPushButton::ModelPushButton(HWND hwnd, QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);  // only BS_DEFAULT makes a default button
    reportClicks(*this, hwnd);
}

void ModelPushButton::sync(const WindowSnapshot& window)
{
    syncLabel(*this, window);
    setDefault((window.style & BS_DEFAULT) != 0);
    // Only a change of the model's hilite touches it, so a press in progress stays drawn.
    if (window.hilited != hilited_) {
        hilited_ = window.hilited;
        setDown(hilited_);
    }
}

ModelCheckBox::ModelCheckBox(HWND hwnd, QWidget* parent) : QCheckBox(parent)
{
    reportClicks(*this, hwnd);
}

void ModelCheckBox::sync(const WindowSnapshot& window)
{
    syncLabel(*this, window);
    setCheckState(checkStateOf(window.check));
}

ModelRadioButton::ModelRadioButton(HWND hwnd, QWidget* parent) : QRadioButton(parent)
{
    setAutoExclusive(false);  // the model keeps one checked per group
    reportClicks(*this, hwnd);
}

void ModelRadioButton::sync(const WindowSnapshot& window)
{
    syncLabel(*this, window);
    setChecked(window.check != 0);
}

QRect indicatorCentredOnText(const QRect& indicator, const QRect& contents, const QFontMetrics& metrics,
                             const QString& text)
{
    if (text.isEmpty())
        return indicator;
    // The style centres the text's line box in the contents; a large font's
    // box has room above its letters, so the letters sit below its middle.
    const int lineTop = contents.top() + (contents.height() - metrics.height()) / 2;
    const int baseline = lineTop + metrics.ascent();
    const QRect ink = metrics.tightBoundingRect(text);
    const int inkMiddle = baseline + ink.top() + ink.height() / 2;
    QRect moved = indicator;
    moved.moveTop(inkMiddle - indicator.height() / 2);
    return moved;
}

// As the style draws a radio button, with the circle centred on the text.
void ModelRadioButton::paintEvent(QPaintEvent*)
{

    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    QStyleOptionButton part = option;
    part.rect = indicatorCentredOnText(style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this),
                                       contents, fontMetrics(), QString(option.text).remove(QLatin1Char('&')));
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, part);
    part.rect = contents;
    painter.drawControl(QStyle::CE_RadioButtonLabel, part);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

}  // namespace pmqt
