// Menu 2000 and accelerator table 2000: ids are unique, the help items are
// the frame's help commands, every accelerator reaches a menu command, and no
// two items of one menu share a mnemonic.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "platform/pm/messages.h"
#include "platform/pm/resources.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"

namespace {

// SetUp fills byId with the items of every depth, so the tests can look a command up without
// walking the menu. The map holds pointers into the resource tables, which the fixture does not
// own.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PmBindExecutableResources(&BrinekegResources());
        menu = pm::findMenu(NULLHANDLE, ID_MAINWINDOW);
        ASSERT_TRUE(menu);
        Collect(menu->items);
    }

    void Collect(std::span<const MenuItemResource> items)
    {
        for (const MenuItemResource& item : items) {
            // Separators stay out of the map, so their ids are not checked for duplicates. An item
            // that opens a submenu goes in itself, and the recursion below then adds what is under
            // it.
            if (!(item.style & MIS_SEPARATOR)) {
                EXPECT_TRUE(byId.emplace(item.id, &item).second) << "menu id " << item.id << " twice";
            }
            Collect(item.submenu);
        }
    }

    const MenuResource* menu = nullptr;
    std::map<USHORT, const MenuItemResource*> byId;
};

TEST_F(MenuTest, HelpItemsAreTheFramesHelpCommands)
{
    ASSERT_EQ(menu->items.size(), 5u);
    const MenuItemResource& help = menu->items[4];
    EXPECT_EQ(help.id, IDM_HELP);
    EXPECT_TRUE(help.style & MIS_HELP);
    EXPECT_TRUE(help.style & MIS_SUBMENU);
    for (USHORT command : {SC_HELPEXTENDED, SC_HELPKEYS, SC_HELPINDEX}) {
        // The check has to be fatal: operator[] on a missing id would insert a null pointer, and
        // the next line would read through it.
        ASSERT_TRUE(byId.count(command)) << command;
        EXPECT_TRUE(byId[command]->style & MIS_SYSCOMMAND) << command;
    }
    // Nothing else goes to the frame as a system command.
    for (const auto& [id, item] : byId) {
        const bool helpCommand = id == SC_HELPEXTENDED || id == SC_HELPKEYS || id == SC_HELPINDEX;
        EXPECT_EQ((item->style & MIS_SYSCOMMAND) != 0, helpCommand) << "item " << id;
    }
}

TEST_F(MenuTest, EveryAcceleratorReachesAMenuCommand)
{
    const AccelTableResource* table = pm::findAccelTable(NULLHANDLE, ID_MAINWINDOW);
    ASSERT_TRUE(table);
    std::map<std::pair<USHORT, USHORT>, USHORT> keys;
    for (const AccelResource& a : table->entries) {
        ASSERT_TRUE(byId.count(a.command)) << "accelerator for " << a.command << " names no menu item";
        EXPECT_EQ((a.flags & AF_SYSCOMMAND) != 0, (byId[a.command]->style & MIS_SYSCOMMAND) != 0)
            << "accelerator for " << a.command << " must be sent the way its menu item is";
        EXPECT_NE(a.flags & (AF_CHAR | AF_VIRTUALKEY), 0) << "a key is either a character or a virtual key";
        // Flags and key together make the identity, so the same key with other flags is a separate
        // accelerator.
        EXPECT_TRUE(keys.emplace(std::make_pair(a.flags, a.key), a.command).second)
            << "key " << a.key << " twice";
    }
    // Alt+X and Alt+P work whatever the shift state, as characters.
    for (char c : {'x', 'X', 'p', 'P'}) {
        // The whole flag word is looked up, so an entry that carried a further flag such as
        // AF_SYSCOMMAND would not be found here.
        EXPECT_TRUE(keys.count({static_cast<USHORT>(AF_CHAR | AF_ALT), static_cast<USHORT>(c)})) << c;
    }
}

TEST_F(MenuTest, MnemonicsDoNotClashWithinAMenu)
{
    std::function<void(std::span<const MenuItemResource>, const char*)> check =
        [&](std::span<const MenuItemResource> items, const char* where) {
            // Each call has its own map, so a submenu may reuse a letter of the menu above it.
            std::map<char, std::string> owner;
            for (const MenuItemResource& item : items) {
                if (item.text) {
                    const char* tilde = std::strchr(item.text, '~');
                    // The second condition rejects a tilde at the very end of the text. A failure
                    // leaves only this call, and the menus above are still checked.
                    ASSERT_TRUE(tilde && tilde[1]) << "\"" << item.text << "\" has no mnemonic";
                    // Case is folded, so "E~xit" and "~Xyz" would both claim X. The cast keeps
                    // bytes above 127 from reaching toupper as negative values.
                    const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(tilde[1])));
                    auto [it, fresh] = owner.emplace(key, item.text);
                    EXPECT_TRUE(fresh) << where << ": \"" << item.text << "\" and \"" << it->second << "\"";
                }
                if (!item.submenu.empty()) {
                    check(item.submenu, item.text);
                }
            }
        };
    check(menu->items, "action bar");
}

}  // namespace
