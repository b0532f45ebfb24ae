#include "platform/qt/accessibility.h"

#include <algorithm>

#include <QAccessibleWidget>
#include <QAction>
#include <QComboBox>
#include <QFocusFrame>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QWidget>

#include "platform/qt/accessible_fields.h"
#include "platform/qt/accessible_menu_item.h"
#include "platform/qt/combo_box_widgets.h"
#include "platform/qt/spin_button_widgets.h"
#include "platform/qt/window_mirror.h"

namespace pmqt {

namespace {

constexpr const char* kDialogProperty = "pmDialog";
constexpr const char* kFrameProperty = "pmFrame";
constexpr const char* kPictureProperty = "pmPicture";

// The child widgets Qt's reader would list, in Qt's order.
QList<QWidget*> childWidgetsOf(const QWidget& parent)
{
    QList<QWidget*> widgets;
    for (QObject* object : parent.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !qobject_cast<QFocusFrame*>(child) && !qobject_cast<QMenu*>(child))
            widgets.append(child);
    }
    return widgets;
}

// Qt lists children in their stacking order, the bottom one first; the
// mirror raises a dialog's items so that the first lies on top, which would
// read them backwards. A reader gets them in the window's own order
// of children, which is the order of the dialog's items and of Tab.
QList<QWidget*> childrenInWindowOrder(const QWidget& parent)
{
    QList<QWidget*> widgets = childWidgetsOf(parent);
    const std::vector<HWND> order = childrenOf(WindowMirror::ownWindowOf(&parent));
    auto rank = [&order](const QWidget* widget) {
        const HWND hwnd = WindowMirror::ownWindowOf(widget);
        const auto at = std::find(order.begin(), order.end(), hwnd);
        return hwnd && at != order.end() ? at - order.begin() : static_cast<std::ptrdiff_t>(order.size());
    };
    std::stable_sort(widgets.begin(), widgets.end(),
                     [&rank](const QWidget* a, const QWidget* b) { return rank(a) < rank(b); });
    return widgets;
}

// A window of ours with children: they are read in the window's order.
class AccessibleWindow : public QAccessibleWidget {
public:
    AccessibleWindow(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) { }

    // A window that hands its focus to a child (the details view to its
    // pane) does not claim it too: the reader would stop there.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (widget()->focusProxy())
            state.focused = false;
        return state;
    }

    int childCount() const override { return static_cast<int>(childWidgetsOf(*widget()).size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = childrenInWindowOrder(*widget());
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index))
                                                     : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return static_cast<int>(childrenInWindowOrder(*widget()).indexOf(static_cast<QWidget*>(child->object())));
    }
};

// Asked each time: a frame is made before the layer says it is a dialog, and
// Qt keeps an interface once made.
class AccessibleFrame : public AccessibleWindow {
public:
    explicit AccessibleFrame(QWidget* widget) : AccessibleWindow(widget, QAccessible::Window) { }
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

QAccessibleInterface* menuItemRole(QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    QWidget* owner = action ? menuOwnerOf(*action) : nullptr;
    return owner ? new AccessibleMenuItem(owner, action) : nullptr;
}

// Our widget classes have no meta-object of their own: they are told apart
// by what they are.
QAccessibleInterface* controlRole(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (auto* radio = qobject_cast<QRadioButton*>(widget))
        return new AccessibleRadioButton(radio);
    if (auto* spin = dynamic_cast<ModelSpinButton*>(widget))
        return new AccessibleSpinButton(spin);
    if (auto* box = qobject_cast<QComboBox*>(widget); box && dynamic_cast<ModelComboBox*>(box->parentWidget()))
        return new AccessibleComboField(box);
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->property(kPictureProperty).toBool())
        return new AccessiblePicture(label);
    if (widget->isWindow() && widget->property(kFrameProperty).toBool())
        return new AccessibleFrame(widget);
    // A client or another plain window: a filler whose children keep their
    // window's order. Asked before the mirror has marked the widget as its
    // window's (naming it asks), so it does not ask which window it shows.
    if (!widget->isWindow() && widget->metaObject() == &QWidget::staticMetaObject &&
        !dynamic_cast<ModelComboBox*>(widget))
        return new AccessibleWindow(widget, QAccessible::Client);
    return nullptr;
}

QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    if (className == QLatin1String("QAction"))
        return menuItemRole(object);
    // Asked once per class of the object's line of classes: answered at its most derived.
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return controlRole(object);
}

}  // namespace

void installAccessibleRoles()
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(interfaceFor);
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

void markAsPicture(QWidget& label)
{
    label.setProperty(kPictureProperty, true);
}

void setAccessibleDialog(QWidget& window, bool dialog)
{
    window.setProperty(kFrameProperty, true);
    window.setProperty(kDialogProperty, dialog);
}

}  // namespace pmqt
