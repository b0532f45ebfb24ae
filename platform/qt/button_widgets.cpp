#include "platform/qt/button_widgets.h"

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

}  // namespace pmqt
