// A menu item as a screen reader hears it: the item's text without the key
// shown after its tab, which is the item's key binding instead.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QWidget;

namespace pmqt {

// The name and the key of an item text such as "Add...\tCtrl Ins".
struct MenuItemReading {
    QString name;
    QString key;
};
MenuItemReading readMenuItemText(const QString& text);

class AccessibleMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleMenuItem(QWidget* owner, QAction* action);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<QAction> action_;
    QPointer<QWidget> owner_;  // the menu or menu bar that shows it
};

// The widget an action is shown in, for the factory: a menu or menu bar.
QWidget* menuOwnerOf(QAction& action);

}  // namespace pmqt
