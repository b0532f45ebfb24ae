#include "platform/qt/accessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace pmqt {

namespace {

constexpr const char* kDialogProperty = "pmDialog";
constexpr const char* kFrameProperty = "pmFrame";

// Asked each time: a frame is made before the layer says it is a dialog, and
// Qt keeps an interface once made.
class AccessibleFrame : public QAccessibleWidget {
public:
    explicit AccessibleFrame(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}
    QAccessible::Role role() const override
    {
        return widget()->property(kDialogProperty).toBool() ? QAccessible::Dialog : QAccessible::Window;
    }
};

QAccessibleInterface* frameRole(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow() || !widget->property(kFrameProperty).toBool())
        return nullptr;
    return new AccessibleFrame(widget);
}

}  // namespace

void InstallAccessibleRoles()
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(frameRole);
    installed = true;
}

void SetAccessibleDialog(QWidget& window, bool dialog)
{
    window.setProperty(kFrameProperty, true);
    window.setProperty(kDialogProperty, dialog);
}

}  // namespace pmqt
