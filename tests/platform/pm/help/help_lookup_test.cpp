// Help-table lookups: window -> subtable -> item -> panel, with the
// extended-help panel as the fallback.
#include "platform/pm/help/help_lookup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each row is a window id, its subtable id and its extended-help panel. 2000 and 3000 share
// subtable 4110, so a request from either searches the same items, while 700 names 4199, which
// must stay out of the subtables below for its case to hold.
constexpr HelpTableEntry tableEntries[] = {
    {2000, 4110, 4000},  // a frame
    {3000, 4110, 4000},  // a view inside it
    {400, 4112, 4400},   // a dialog
    {700, 4199, 4700},   // a dialog whose subtable is missing
};
constexpr HelpTableResource helpTable{4100, tableEntries};
constexpr HelpSubtableEntry frameItems[] = {{1010, 4010}, {1020, 4011}};
// The row for 400 carries the dialog's own id: a search that works outwards and finds no control
// ends there, which gives 4040 before the extended panel 4400 is considered.
constexpr HelpSubtableEntry dialogItems[] = {{400, 4040}, {404, 4404}, {1, 4410}};
constexpr HelpSubtableResource subtables[] = {{4110, frameItems}, {4112, dialogItems}};
constexpr ResourceModule module{{}, {}, {}, {}, {}, subtables, {}};

class HelpLookupTest : public ::testing::Test {
protected:
    HMODULE handle = PmRegisterResourceModule(&module);
};

TEST_F(HelpLookupTest, PanelsForRequests)
{
    struct Case {
        const char* name;
        std::vector<USHORT> windows;  // request window outwards
        USHORT menuItem;
        USHORT panel;
    };
    // For {5, 404, 400} the first id with a table entry is 400, so subtable 4112 is searched from
    // the inside out: 5 is not in it, 404 is, and the panel is 4404. A result of 0 means there is
    // no help to show.
    const Case cases[] = {
        {"control in the subtable", {404, 400}, 0, 4404},
        {"OK button", {1, 400}, 0, 4410},
        {"control not in the subtable: the dialog's own entry", {999, 400}, 0, 4040},
        {"nested control: its parent", {5, 404, 400}, 0, 4404},
        {"menu item of the frame", {2000}, 1020, 4011},
        {"unknown menu item: extended help", {2000}, 1099, 4000},
        {"view inside the frame picks the view's entry", {3000, 0x8008, 2000}, 0, 4000},
        {"dialog without entry: its owner's", {9, 300, 2000}, 1010, 4010},
        {"missing subtable: extended help", {701, 700}, 0, 4700},
        {"no window with an entry", {9, 300}, 0, 0},
        {"no windows", {}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pm::panelForHelpRequest(handle, helpTable, c.windows, c.menuItem), c.panel) << c.name;
    }
}

TEST_F(HelpLookupTest, OnlyWindowsUpToTheEntryCount)
{
    // 404 beyond the window with the entry belongs to someone else.
    const std::vector<USHORT> windows = {999, 2000, 404};
    EXPECT_EQ(pm::panelForHelpRequest(handle, helpTable, windows, 0), 4000);
}

TEST_F(HelpLookupTest, ExtendedPanels)
{
    EXPECT_EQ(pm::extendedPanelFor(helpTable, std::vector<USHORT>{404, 400}), 4400);
    EXPECT_EQ(pm::extendedPanelFor(helpTable, std::vector<USHORT>{2000}), 4000);
    EXPECT_EQ(pm::extendedPanelFor(helpTable, std::vector<USHORT>{300}), 0);
    EXPECT_EQ(pm::helpTableEntry(helpTable, 400)->subtable, 4112);
    EXPECT_EQ(pm::helpTableEntry(helpTable, 401), nullptr);
    // Index 1 is subtable 4112. Item 1 is the OK button's row, and item 2 has none, which is
    // reported as 0.
    EXPECT_EQ(pm::subtablePanel(subtables[1], 1), 4410);
    EXPECT_EQ(pm::subtablePanel(subtables[1], 2), 0);
}

}  // namespace
