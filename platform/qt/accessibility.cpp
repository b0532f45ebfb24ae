#include "platform/qt/accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QRadioButton>

#include "platform/qt/combo_box_widgets.h"

#include <QWidget>

namespace pmqt {

namespace {

constexpr const char* kDialogProperty = "pmDialog";
constexpr const char* kFrameProperty = "pmFrame";

// Asked each time: a frame is made before the layer says it is a dialog, and
// Qt keeps an interface once made.
class AccessibleFrame : public QAccessibleWidget {
public:
    explicit AccessibleFrame(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) { }
    QAccessible::Role role() const override
    {
        return widget()->property(kDialogProperty).toBool() ? QAccessible::Dialog : QAccessible::Window;
    }
};

// A radio button whose group the model keeps (Qt's exclusivity is off) is
// still a radio button to the reader, not a check box.
class AccessibleRadioButton : public QAccessibleWidget {
public:
    explicit AccessibleRadioButton(QRadioButton* button) : QAccessibleWidget(button, QAccessible::RadioButton)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text().remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            button()->click();  // reported to the model as the user's click
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QRadioButton* button() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* frameRole(const QString&, QObject* object)
{
    if (auto* radio = qobject_cast<QRadioButton*>(object))
        return new AccessibleRadioButton(radio);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow() || !widget->property(kFrameProperty).toBool())
        return nullptr;
    return new AccessibleFrame(widget);
}

}  // namespace

void installAccessibleRoles()
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(frameRole);
    installed = true;
}

bool NamedByLabel(ViewKind kind)
{
    switch (kind) {
    case ViewKind::EntryField:
    case ViewKind::SpinButton:
    case ViewKind::ComboBox:
    case ViewKind::ListBox:
        return true;
    default:
        return false;
    }
}

// Qt reads a label's buddy as the control it labels, and names a control
// without a name of its own after the label; the label's text is plain, so
// the buddy gives it no shortcut.
void RelateToLabel(QWidget& control, QLabel& label)
{
    label.setBuddy(&control);
    // Qt's box inside a combo box's holder, whose own name on this platform
    // is its current item, is related to the label too.
    if (auto* combo = dynamic_cast<ModelComboBox*>(&control))
        combo->labelFieldAs(label.text());
    // Qt's list reads neither buddies nor relations: it gets the name itself.
    if (control.accessibleName().isEmpty())
        control.setAccessibleName(label.text());
}

void setAccessibleDialog(QWidget& window, bool dialog)
{
    window.setProperty(kFrameProperty, true);
    window.setProperty(kDialogProperty, dialog);
}

}  // namespace pmqt
