/*
 * Builds a Qt menu bar from the model's menu items and posts the user's choices back. sync
 * rebuilds the actions only when ids, texts or styles change, and then applies check marks and
 * disabled states each time. actions_ maps item ids to Qt actions for all menu levels at once and
 * is valid only until the next rebuild. The event filter on the drop-downs notes whether mouse or
 * keyboard was used last, which chosen sends along, and turns F1 into a help request.
 */
#include "platform/qt/menu_bar_widget.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>

#include "platform/pm/messages.h"
#include "platform/pm/resources.h"
#include "platform/pm/win.h"
#include "platform/qt/mnemonic_text.h"

namespace pmqt {

// Compares position by position and down through the submenus, so two swapped items count as a
// change.
bool sameMenuStructure(const std::vector<pm::MenuItem>& a, const std::vector<pm::MenuItem>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].text != b[i].text || a[i].style != b[i].style ||
            !sameMenuStructure(a[i].submenu, b[i].submenu))
            return false;
    }
    return true;
}

ModelMenuBar::ModelMenuBar(HWND hwnd, QWidget* parent) : QMenuBar(parent), hwnd_(hwnd)
{
    // The menu stays in the window, where the model lays it out.
    setNativeMenuBar(false);
}

void ModelMenuBar::sync(const WindowSnapshot& window)
{
    // The empty map makes the first sync build the menu.
    if (actions_.empty() || !sameMenuStructure(shown_, window.menuItems))
        rebuild(window.menuItems);
    applyAttributes(window.menuItems);
}

void ModelMenuBar::rebuild(const std::vector<pm::MenuItem>& items)
{
    // Drop-downs belong to the bar; the bar's clear() leaves them alive.
    for (QMenu* dropDown : findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        delete dropDown;
    clear();
    // Entries for the drop-downs just deleted would dangle, so the maps are emptied before
    // addItems fills them again.
    actions_.clear();
    checked_.clear();
    shown_ = items;
    addItems(*this, items);
}

void ModelMenuBar::addItems(QWidget& menu, const std::vector<pm::MenuItem>& items)
{
    for (const pm::MenuItem& item : items)
        if (QAction* action = addItem(menu, item))
            actions_[item.id] = action;
}

QAction* ModelMenuBar::addItem(QWidget& menu, const pm::MenuItem& item)
{
    if (item.style & MIS_SEPARATOR) {
        // Only a drop-down shows separators; one placed directly on the bar is skipped.
        if (auto* dropDown = qobject_cast<QMenu*>(&menu))
            dropDown->addSeparator();
        return nullptr;
    }
    QString text = mnemonicText(item.text);
    if (item.style & MIS_SUBMENU) {
        // The parent is the menu that holds it: askHelp climbs this chain to close the open menus,
        // and deleting a top drop-down deletes those nested in it.
        auto* dropDown = new QMenu(text, &menu);
        dropDown->installEventFilter(this);
        addItems(*dropDown, item.submenu);
        menu.addAction(dropDown->menuAction());
        return dropDown->menuAction();
    }
    auto* action = new QAction(text, &menu);
    // The lambda keeps a copy of the id, as it can run long after the item passed in is gone.
    const USHORT id = item.id;
    connect(action, &QAction::triggered, this, [this, id] { chosen(id); });
    menu.addAction(action);
    return action;
}

void ModelMenuBar::applyAttributes(const std::vector<pm::MenuItem>& items)
{
    for (const pm::MenuItem& item : items) {
        auto it = actions_.find(item.id);
        if (it != actions_.end()) {
            QAction* action = it->second;
            const bool checked = (item.attributes & MIA_CHECKED) != 0;
            action->setEnabled(!(item.attributes & MIA_DISABLED));
            // Set before setChecked, which has no effect on an action that is not checkable. It is
            // not taken back, so an item once checked stays checkable and merely loses its mark.
            if (checked)
                action->setCheckable(true);
            action->setChecked(checked);
            checked_[item.id] = checked;
        }
        applyAttributes(item.submenu);
    }
}

// Qt has flipped a checkable action by now; the model says what it shows.
void ModelMenuBar::chosen(USHORT id)
{
    if (auto it = actions_.find(id); it != actions_.end())
        it->second->setChecked(checked_[id]);
    const MenuPick pick = lastChoiceByPointer_ ? MenuPick::Pointer : MenuPick::Keyboard;
    WinPostMsg(hwnd_, PMM_MENUSELECT, MPFROMSHORT(id), MPFROMSHORT(static_cast<USHORT>(pick)));
}

// F1 on a highlighted item asks the model for its help; the open menus
// close so that the help window can be read and used.
bool ModelMenuBar::askHelp(QMenu& menu)
{
    QAction* active = menu.activeAction();
    auto it = std::find_if(actions_.begin(), actions_.end(),
                           [active](const auto& entry) { return entry.second == active; });
    if (!active || it == actions_.end())
        return false;
    // The climb ends at the menu bar, which is not a QMenu, so the cast gives null.
    for (QMenu* open = &menu; open; open = qobject_cast<QMenu*>(open->parentWidget()))
        open->hide();
    WinPostMsg(hwnd_, PMM_MENUHELP, MPFROMSHORT(it->first), 0);
    return true;
}

bool ModelMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        // F1 is swallowed only if a known item was highlighted; otherwise it is handled like other
        // keys.
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && askHelp(*menu))
            return true;
    }
    // A filter sees the event before the drop-down acts on it, so the flag is already right when
    // the action triggers chosen.
    if (event->type() == QEvent::MouseButtonRelease)
        lastChoiceByPointer_ = true;
    else if (event->type() == QEvent::KeyPress)
        lastChoiceByPointer_ = false;
    return QMenuBar::eventFilter(watched, event);
}

}  // namespace pmqt
