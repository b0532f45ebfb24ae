// The help library that ships with the program against the help tables:
// every panel a help request can reach is there and says something, and
// every link and named panel leads somewhere.
#include <gtest/gtest.h>

#include <algorithm>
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

// A dialog's Help button asks for the panel of the dialog itself (its own id
// in its subtable), the menu item's short panel: that panel leads on to the
// dialog's full panel, its extended help.
TEST_F(HelpPanels, EveryShortPanelOfAHelpButtonLinksToItsFullPanel)
{
    const HelpTableResource* table = pm::findHelpTable(NULLHANDLE, HELPTABLE_MAIN);
    ASSERT_TRUE(table);
    int shortPanels = 0;
    for (const HelpTableEntry& window : table->entries) {
        const HelpSubtableResource* sub = pm::findHelpSubtable(NULLHANDLE, window.subtable);
        ASSERT_TRUE(sub) << "window " << window.window;
        for (const HelpSubtableEntry& entry : sub->entries) {
            if (entry.item != window.window || entry.panel == window.extendedPanel)
                continue;
            ++shortPanels;
            const pm::HelpPanel* panel = library->panel(entry.panel);
            ASSERT_TRUE(panel) << "panel " << entry.panel;
            const std::vector<USHORT>& links = panel->links;
            EXPECT_NE(std::find(links.begin(), links.end(), window.extendedPanel), links.end())
                << "dialog " << window.window << ": its Help button's panel " << entry.panel
                << " has no link to the full panel " << window.extendedPanel;
        }
    }
    EXPECT_GE(shortPanels, 5) << "dialogs 400, 500, 600, 700 and 900 show a short panel";
}

// The index lists every panel by its title: no two alike.
TEST_F(HelpPanels, EveryTitleIsTheIndexsOnly)
{
    std::map<std::string, USHORT> seen;
    for (const auto& [id, panel] : library->panels) {
        const auto [it, added] = seen.emplace(panel.title, id);
        EXPECT_TRUE(added) << "\"" << panel.title << "\" is the title of panels " << it->second << " and " << id;
    }
}

// A new user's way to a first copy: the panels about drives and files are
// reached from where the questions come up.
struct LinkRow {
    const char* name;
    USHORT from;
    USHORT to;
};

constexpr USHORT drivesPanel = 4003;
constexpr USHORT filesPanel = 4004;

const LinkRow linkRows[] = {
    {"Pirate to the drives", 4013, drivesPanel},
    {"Pirate to the disk types", 4013, 4600},
    {"Pirate to the number of disks", 4013, 4208},
    {"Define > Disk Types to the drives", 4041, drivesPanel},
    {"the disk types dialog to the drives", 4600, drivesPanel},
    {"the source drive to the drives", 4603, drivesPanel},
    {"the target drive to the drives", 4604, drivesPanel},
    {"Settings > Blanks to the drives", 4022, drivesPanel},
    {"copy set-up to the drives", 5500, drivesPanel},
    {"copy progress to the drives", 5600, drivesPanel},
    {"the drives to the Drives dialog", drivesPanel, 5800},
    {"the log to the files", 4000, filesPanel},
    {"Exit to the files", 4014, filesPanel},
};

TEST_F(HelpPanels, TheWayToAFirstCopyIsLinked)
{
    for (const LinkRow& row : linkRows) {
        SCOPED_TRACE(row.name);
        const pm::HelpPanel* from = library->panel(row.from);
        ASSERT_TRUE(from) << row.from;
        ASSERT_TRUE(library->panel(row.to)) << row.to;
        EXPECT_NE(std::find(from->links.begin(), from->links.end(), row.to), from->links.end())
            << "panel " << row.from << " has no link to " << row.to;
    }
}

}  // namespace
