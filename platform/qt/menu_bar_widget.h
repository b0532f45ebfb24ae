// A menu control drawn as a QMenuBar with its drop-downs. Choosing an item
// reports it to the model; check marks and disabled items follow the model.
#pragma once

#include <map>
#include <vector>

#include <QMenuBar>

#include "platform/qt/window_snapshot.h"

class QMenu;

namespace pmqt {

class ModelMenuBar : public QMenuBar {
public:
    ModelMenuBar(HWND hwnd, QWidget* parent);
    void sync(const WindowSnapshot& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild(const std::vector<pm::MenuItem>& items);
    void addItems(QWidget& menu, const std::vector<pm::MenuItem>& items);
    QAction* addItem(QWidget& menu, const pm::MenuItem& item);
    void applyAttributes(const std::vector<pm::MenuItem>& items);
    void chosen(USHORT id);
    bool askHelp(QMenu& menu);

    HWND hwnd_;
    std::vector<pm::MenuItem> shown_;     // the items as last built
    std::map<USHORT, QAction*> actions_;  // by item id
    std::map<USHORT, bool> checked_;      // the model's check marks
    bool lastChoiceByPointer_ = false;    // how the open drop-down was last used
};

// Whether two menus have the same items, texts and styles (attributes aside).
bool sameMenuStructure(const std::vector<pm::MenuItem>& a, const std::vector<pm::MenuItem>& b);

}  // namespace pmqt
