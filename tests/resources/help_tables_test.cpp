// The help tables: every window of table 4100 has its subtable, and every
// subtable entry names a control of that window's template (or, for the main
// window, an item of its menu), so that no help request falls through.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "platform/pm/resources.h"
#include "platform/pm/styles.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"

namespace {

class HelpTablesTest : public ::testing::Test {
protected:
    void SetUp() override { PmBindExecutableResources(&BrinekegResources()); }
};

std::set<USHORT> MenuCommands(std::span<const MenuItemResource> items)
{
    std::set<USHORT> ids;
    for (const MenuItemResource& item : items) {
        if (!(item.style & MIS_SEPARATOR)) {
            ids.insert(item.id);
        }
        auto sub = MenuCommands(item.submenu);
        ids.insert(sub.begin(), sub.end());
    }
    return ids;
}

TEST_F(HelpTablesTest, EverySubtableEntryNamesAControlOfItsWindow)
{
    const HelpTableResource* table = pm::findHelpTable(NULLHANDLE, HELPTABLE_MAIN);
    ASSERT_TRUE(table);
    const MenuResource* menu = pm::findMenu(NULLHANDLE, ID_MAINWINDOW);
    ASSERT_TRUE(menu);
    const std::set<USHORT> menuIds = MenuCommands(menu->items);

    for (const HelpTableEntry& window : table->entries) {
        const HelpSubtableResource* sub = pm::findHelpSubtable(NULLHANDLE, window.subtable);
        ASSERT_TRUE(sub) << "window " << window.window << ": subtable " << window.subtable;
        EXPECT_FALSE(sub->entries.empty());

        std::set<USHORT> controls;
        if (window.window == ID_MAINWINDOW || window.window == ID_DETAILSVIEW ||
            window.window == ID_FILTERFIELD) {
            controls = menuIds;
            controls.insert(ID_FILTERFIELD);  // the main window's one control with a panel of its own
        } else {
            const DialogResource* dialog = pm::findDialog(NULLHANDLE, window.window);
            ASSERT_TRUE(dialog) << "window " << window.window << " has help but no template";
            controls.insert(window.window);  // the dialog itself
            for (const DialogItemResource& item : dialog->items) {
                if (item.id != -1) {
                    controls.insert(static_cast<USHORT>(item.id));
                }
            }
        }
        std::set<USHORT> seen;
        for (const HelpSubtableEntry& entry : sub->entries) {
            EXPECT_TRUE(controls.count(entry.item))
                << "subtable " << sub->id << ": item " << entry.item << " is not in window " << window.window;
            EXPECT_TRUE(seen.insert(entry.item).second)
                << "subtable " << sub->id << ": item " << entry.item << " twice";
            EXPECT_GE(entry.panel, 4000);
        }
    }
}

// Every dialog that has a Help button has a help table entry, and the about
// box and the abandon confirmation, which have none, have no entry either.
TEST_F(HelpTablesTest, DialogsWithAHelpButtonAreInTheHelpTable)
{
    const HelpTableResource* table = pm::findHelpTable(NULLHANDLE, HELPTABLE_MAIN);
    ASSERT_TRUE(table);
    std::set<ULONG> windows;
    for (const HelpTableEntry& entry : table->entries) {
        EXPECT_TRUE(windows.insert(entry.window).second) << "window " << entry.window << " twice";
    }
    for (const DialogResource& d : BrinekegResources().dialogs) {
        bool helpButton = false;
        for (const DialogItemResource& item : d.items) {
            helpButton |= (item.style & BS_HELP) && std::string(item.className) == WC_BUTTON;
        }
        EXPECT_EQ(windows.count(d.id) == 1, helpButton) << "dialog " << d.id;
    }
    EXPECT_TRUE(windows.count(ID_MAINWINDOW));
    EXPECT_TRUE(windows.count(ID_DETAILSVIEW));
}

}  // namespace
