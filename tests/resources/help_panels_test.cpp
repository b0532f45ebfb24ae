// The help library that ships with the program against the help tables:
// every panel a help request can reach is there and says something, and
// every link and named panel leads somewhere.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pm/help/help_library.h"
#include "platform/pm/resources.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"

namespace {

// A panel id and where the help tables name it.
struct PanelUse {
    USHORT panel;
    std::string namedBy;
};

class HelpPanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        PmBindExecutableResources(&BrinekegResources());
        library = pm::readHelpLibrary(std::string(BRINEKEG_HELP_DIR) + "/Brinekeg.HLP");
        ASSERT_TRUE(library) << "the help library does not read";
    }

    // Every panel the help tables can show: each window's extended panel and
    // each entry of its subtable.
    static std::vector<PanelUse> panelsOfTheHelpTables()
    {
        std::vector<PanelUse> uses;
        const HelpTableResource* table = pm::findHelpTable(NULLHANDLE, HELPTABLE_MAIN);
        EXPECT_TRUE(table);
        if (!table)
            return uses;
        for (const HelpTableEntry& window : table->entries) {
            const std::string name = "window " + std::to_string(window.window);
            uses.push_back({window.extendedPanel, name + " (extended help)"});
            const HelpSubtableResource* sub = pm::findHelpSubtable(NULLHANDLE, window.subtable);
            EXPECT_TRUE(sub) << name;
            if (!sub)
                continue;
            for (const HelpSubtableEntry& entry : sub->entries)
                uses.push_back({entry.panel, name + ", item " + std::to_string(entry.item) + " of subtable " +
                                                 std::to_string(sub->id)});
        }
        return uses;
    }

    std::optional<pm::HelpLibrary> library;
};

TEST_F(HelpPanels, EveryPanelOfTheHelpTablesIsInTheLibrary)
{
    std::map<USHORT, std::string> missing;  // panel -> the first use found
    for (const PanelUse& use : panelsOfTheHelpTables()) {
        const pm::HelpPanel* panel = library->panel(use.panel);
        if (!panel) {
            missing.emplace(use.panel, use.namedBy);
            continue;
        }
        EXPECT_FALSE(panel->title.empty()) << "panel " << use.panel;
        EXPECT_FALSE(panel->text.empty()) << "panel " << use.panel << " has no text";
    }
    std::ostringstream list;
    for (const auto& [panel, use] : missing)
        list << "\n  " << panel << "  (" << use << ")";
    EXPECT_TRUE(missing.empty()) << missing.size() << " panels missing from the help library:" << list.str();
}

TEST_F(HelpPanels, NamedPanelsAndLinksLeadToPanels)
{
    EXPECT_TRUE(library->panel(library->keysPanel)) << "keys panel " << library->keysPanel;
    EXPECT_TRUE(library->panel(library->usingPanel)) << "help on help " << library->usingPanel;
    EXPECT_TRUE(library->panel(library->keysPanel) && library->panel(library->keysPanel)->fixedPitch)
        << "the keys panel is a table in columns";
    for (const auto& [id, panel] : library->panels) {
        for (USHORT link : panel.links) {
            EXPECT_TRUE(library->panel(link)) << "panel " << id << " links to " << link;
            EXPECT_NE(link, id) << "panel " << id << " links to itself";
        }
    }
}

}  // namespace
