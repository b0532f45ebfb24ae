// The help library the program ships answers every help request of the two
// copy dialogs: their extended help and every control of their subtables.
#include <gtest/gtest.h>

#include "platform/pm/help/help_library.h"
#include "platform/pm/resources.h"
#include "resources/Brinekeg.h"
#include "resources/resource_script.h"

namespace {

// Reads the shipped help library and looks up each panel that the help tables name for one dialog,
// the parameter of the test. The dialog's id leads to its table entry, the entry to an extended
// panel and a subtable, and the subtable to the panels of the controls. Each panel must exist and
// have a title and a text.
const HelpTableEntry* entryOf(USHORT window)
{
    for (const HelpTableEntry& e : mainHelpTable.entries)
        if (e.window == window)
            return &e;
    return nullptr;
}

// The result points into the resource tables themselves; nullptr means that no subtable has this
// id.
const HelpSubtableResource* subtable(ULONG id)
{
    for (const HelpSubtableResource& s : helpSubtables)
        if (s.id == id)
            return &s;
    return nullptr;
}

class CopyDialogsHelp : public ::testing::TestWithParam<USHORT> { };

}  // namespace

TEST_P(CopyDialogsHelp, EveryPanelTheTablesNameIsInTheLibrary)
{
    const std::optional<pm::HelpLibrary> library = pm::readHelpLibrary(BRINEKEG_HELP_DIR "/Brinekeg.HLP");
    ASSERT_TRUE(library);
    const HelpTableEntry* entry = entryOf(GetParam());
    ASSERT_NE(entry, nullptr);
    // The extended panel goes first, so the loop below checks it by the same rules as the
    // controls' panels.
    std::vector<USHORT> panels = {entry->extendedPanel};
    const HelpSubtableResource* items = subtable(entry->subtable);
    ASSERT_NE(items, nullptr);
    for (const HelpSubtableEntry& e : items->entries)
        panels.push_back(e.panel);
    for (USHORT id : panels) {
        const pm::HelpPanel* panel = library->panel(id);
        ASSERT_NE(panel, nullptr) << "panel " << id;
        EXPECT_FALSE(panel->title.empty()) << "panel " << id;
        EXPECT_FALSE(panel->text.empty()) << "panel " << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, CopyDialogsHelp, ::testing::Values(DLG_COPY_SETUP, DLG_COPY_PROGRESS));
