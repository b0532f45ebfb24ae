// The help library that ships with the program holds a panel for every id a
// dialog's help can ask for: the extended panel and each control's panel.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/pm/help/help_library.h"
#include "platform/pm/resources.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"

namespace {

// Takes five dialogs through the bound help tables and checks that the shipped library can answer
// for each: the window's entry in HELPTABLE_MAIN gives the extended panel and the subtable, whose
// panels must be there and have text. Binding the resources comes first, because the lookups by
// NULLHANDLE depend on it.
struct WindowCase {
    const char* name;
    USHORT window;
};

// The names become the last part of the test names, so they must be unique and hold only letters,
// digits and underscores.
const WindowCase kWindows[] = {
    {"SoftwareTypes", DLG_SOFTWARE_TYPES},
    {"PiracyClasses", DLG_PIRACY_CLASSES},
    {"DiskTypes", DLG_DISK_TYPES},
    {"BlankDisks", DLG_BLANKS},
    {"Drives", DLG_DRIVES},
};

class HelpLibraryPanels : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override { PmBindExecutableResources(&BrinekegResources()); }
};

}  // namespace

TEST_P(HelpLibraryPanels, CoverTheWindowsHelpTables)
{
    std::optional<pm::HelpLibrary> library =
        pm::readHelpLibrary(std::string(BRINEKEG_HELP_DIR) + "/Brinekeg.HLP");
    ASSERT_TRUE(library);
    const HelpTableResource* table = pm::findHelpTable(NULLHANDLE, HELPTABLE_MAIN);
    ASSERT_TRUE(table);
    // Stays null if the table has no entry for the window, and the ASSERT after the loop stops the
    // test before it is used.
    const HelpTableEntry* window = nullptr;
    for (const HelpTableEntry& e : table->entries)
        if (e.window == GetParam().window)
            window = &e;
    ASSERT_TRUE(window);
    EXPECT_TRUE(library->panel(window->extendedPanel)) << "extended panel " << window->extendedPanel;
    const HelpSubtableResource* sub = pm::findHelpSubtable(NULLHANDLE, window->subtable);
    ASSERT_TRUE(sub);
    for (const HelpSubtableEntry& e : sub->entries) {
        const pm::HelpPanel* panel = library->panel(e.panel);
        // Stops at the first missing panel, since the next line reads its text.
        ASSERT_TRUE(panel) << "item " << e.item << ": panel " << e.panel;
        EXPECT_FALSE(panel->text.empty()) << "panel " << e.panel;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, HelpLibraryPanels, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });
