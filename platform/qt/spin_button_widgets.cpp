/*
 * Carries a spin button's state both ways: sync copies the model's style, text and remaining room
 * into the widget, while stepBy only posts a message, so a step becomes visible at a later sync.
 */
#include "platform/qt/spin_button_widgets.h"

#include <QLineEdit>

#include "platform/pm/styles.h"
#include "platform/pm/win.h"
#include "platform/qt/qstring_cp437.h"

namespace pmqt {

ModelSpinButton::ModelSpinButton(HWND hwnd, QWidget* parent) : QAbstractSpinBox(parent), hwnd_(hwnd)
{
    lineEdit()->setReadOnly(true);  // the value changes only with the arrows
    setContextMenuPolicy(Qt::NoContextMenu);
    setAccelerated(false);
    setWrapping(false);
}

void ModelSpinButton::sync(const WindowSnapshot& window)
{
    setButtonSymbols((window.style & SPBS_MASTER) ? UpDownArrows : NoButtons);
    setAlignment(((window.style & SPBS_JUSTCENTER) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    const QString shown = FromCp437(window.text);
    // Setting even the same text would clear the selection and move the cursor.
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
    // Stored before the repaint, because stepEnabled answers from room_.
    room_ = pm::spinRoomOf(hwnd_);
    update();  // the arrows' enabled look
}

void ModelSpinButton::stepBy(int steps)
{
    // Only the direction is sent: 3 steps post one TRUE, -1 posts one FALSE.
    if (steps != 0)
        WinPostMsg(hwnd_, PMM_USERSPIN, MPFROMLONG(steps > 0 ? TRUE : FALSE), 0);
}

QString ModelSpinButton::shownText() const
{
    return lineEdit()->text();
}

bool ModelSpinButton::fieldReadOnly() const
{
    return lineEdit()->isReadOnly();
}

QAbstractSpinBox::StepEnabled ModelSpinButton::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (room_.up)
        enabled |= StepUpEnabled;
    if (room_.down)
        enabled |= StepDownEnabled;
    return enabled;
}

}  // namespace pmqt
