/*
 * Answers a screen reader's questions about one QAction as a QMenu or QMenuBar shows it. Nothing
 * is cached: each answer is worked out from the action and its owner at the time of the call. Both
 * are held by QPointer and turn null once destroyed, after which isValid() is false. The name and
 * the key both come from readMenuItemText, and a submenu is the item's single child.
 */
#include "platform/qt/accessible_menu_item.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace pmqt {

namespace {

QString withoutMnemonic(QString text)
{
    // "R&&D &Log" loses the '&' at 1, the search goes on from 2 and finds the next at 4, which
    // leaves "R&D Log".
    for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0 && at < text.size();
         at = text.indexOf(QLatin1Char('&'), at + 1))
        text.remove(at, 1);  // "&&" leaves one '&', which the next search steps over
    return text;
}

}  // namespace

MenuItemReading readMenuItemText(const QString& text)
{
    // The first tab splits the text. Only the name loses its mnemonic marks; the key keeps any
    // '&', as that may be the key itself. Without a tab the key is empty.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return {withoutMnemonic(text), {}};
    return {withoutMnemonic(text.left(tab)), text.mid(tab + 1).trimmed()};
}

QWidget* menuOwnerOf(QAction& action)
{
    // An action can also be tied to objects that are not menus, which are passed over. If several
    // menus show it, the first one found counts as its owner.
    for (QObject* shown : action.associatedObjects())
        if (qobject_cast<QMenu*>(shown) || qobject_cast<QMenuBar*>(shown))
            return static_cast<QWidget*>(shown);
    return nullptr;
}

AccessibleMenuItem::AccessibleMenuItem(QWidget* owner, QAction* action) : action_(action), owner_(owner)
{
}

bool AccessibleMenuItem::isValid() const
{
    return action_ && owner_;
}

QObject* AccessibleMenuItem::object() const
{
    return action_;
}

QWindow* AccessibleMenuItem::window() const
{
    return owner_ && owner_->window() ? owner_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleMenuItem::parent() const
{
    return QAccessible::queryAccessibleInterface(owner_.data());
}

QAccessibleInterface* AccessibleMenuItem::child(int index) const
{
    if (index == 0 && action_ && action_->menu())
        return QAccessible::queryAccessibleInterface(action_->menu());
    return nullptr;
}

int AccessibleMenuItem::childCount() const
{
    return action_ && action_->menu() ? 1 : 0;
}

int AccessibleMenuItem::indexOfChild(const QAccessibleInterface* child) const
{
    return child && action_ && child->object() == action_->menu() ? 0 : -1;
}

QAccessibleInterface* AccessibleMenuItem::childAt(int x, int y) const
{
    // The rectangle tested is the submenu's, so a point on the item itself finds no child.
    QAccessibleInterface* menu = child(0);
    return menu && menu->rect().contains(x, y) ? menu : nullptr;
}

QString AccessibleMenuItem::text(QAccessible::Text t) const
{
    if (!action_)
        return {};
    const MenuItemReading reading = readMenuItemText(action_->text());
    switch (t) {
    case QAccessible::Name:
        return reading.name;
    case QAccessible::Accelerator:
        return reading.key;
    default:
        return {};
    }
}

QRect AccessibleMenuItem::rect() const
{
    // Qt gives an action's place relative to its menu, while accessibility wants screen
    // coordinates: an item at (0, 24) in a menu at (300, 200) is reported at (300, 224).
    QRect shown;
    if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
        shown = bar->actionGeometry(action_);
    else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
        shown = menu->actionGeometry(action_);
    return owner_ ? shown.translated(owner_->mapToGlobal(QPoint(0, 0))) : QRect();
}

QAccessible::Role AccessibleMenuItem::role() const
{
    return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State AccessibleMenuItem::state() const
{
    QAccessible::State state;
    if (!action_ || !owner_)
        return state;
    if (!owner_->isVisible() || !action_->isVisible())
        state.invisible = true;
    // An item is no widget and cannot hold the focus, so the owner's active action stands for it.
    if (auto* menu = qobject_cast<QMenu*>(owner_.data()); menu && menu->activeAction() == action_)
        state.focused = true;
    if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()); bar && bar->activeAction() == action_)
        state.focused = true;
    if (action_->isSeparator() || !action_->isEnabled())
        state.disabled = true;
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    if (action_->menu())
        state.hasPopup = true;
    return state;
}

void* AccessibleMenuItem::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: with two base classes the action interface lies at another address than
    // the object, and the caller gets only a void pointer.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList AccessibleMenuItem::actionNames() const
{
    if (!action_ || action_->isSeparator())
        return {};
    return {action_->menu() ? showMenuAction() : pressAction()};
}

// As a click would: the menu bar hears the choice and tells the model.
void AccessibleMenuItem::doAction(const QString& actionName)
{
    if (!action_ || !action_->isEnabled())
        return;
    if (actionName == pressAction()) {
        action_->trigger();
    } else if (actionName == showMenuAction() && action_->menu()) {
        // Showing works as a toggle: an open submenu is hidden, a closed one is reached by making
        // its item the owner's active one.
        if (action_->menu()->isVisible())
            action_->menu()->hide();
        else if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
            bar->setActiveAction(action_);
        else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
            menu->setActiveAction(action_);
    }
}

QStringList AccessibleMenuItem::keyBindingsForAction(const QString& actionName) const
{
    // The key belongs to pressing alone; asked about showing a submenu, the answer is empty.
    if (!action_ || actionName != pressAction())
        return {};
    const QString key = readMenuItemText(action_->text()).key;
    return key.isEmpty() ? QStringList() : QStringList(key);
}

}  // namespace pmqt
