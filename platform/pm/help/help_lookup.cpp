// Help-table lookups: window id -> subtable and extended panel, item id ->
// panel.
#include "platform/pm/help/help_lookup.h"

#include <algorithm>

namespace pm {

// The first entry wins if the table repeats a window id. The result points into table.entries, so
// it must not be used after the table changes or goes away.
const HelpTableEntry* helpTableEntry(const HelpTableResource& table, USHORT windowId)
{
    auto it = std::find_if(table.entries.begin(), table.entries.end(),
                           [windowId](const HelpTableEntry& e) { return e.window == windowId; });
    return it == table.entries.end() ? nullptr : &*it;
}

// An entry whose panel is 0 reads the same as no entry, so panelForHelpRequest goes on to the next
// id.
USHORT subtablePanel(const HelpSubtableResource& subtable, USHORT item)
{
    auto it = std::find_if(subtable.entries.begin(), subtable.entries.end(),
                           [item](const HelpSubtableEntry& e) { return e.item == item; });
    return it == subtable.entries.end() ? 0 : it->panel;
}

namespace {

// Index of the first window with a help-table entry, or windows.size().
std::size_t firstWithEntry(const HelpTableResource& table, std::span<const USHORT> windows)
{
    std::size_t i = 0;
    while (i < windows.size() && !helpTableEntry(table, windows[i])) {
        ++i;
    }
    return i;
}

}  // namespace

USHORT panelForHelpRequest(HMODULE module, const HelpTableResource& table, std::span<const USHORT> windows,
                           USHORT firstItem)
{
    const std::size_t owner = firstWithEntry(table, windows);
    if (owner == windows.size()) {
        return 0;
    }
    // owner is a valid index here, so this second lookup finds the entry again and the pointer is
    // not null.
    const HelpTableEntry& entry = *helpTableEntry(table, windows[owner]);
    if (const HelpSubtableResource* subtable = findHelpSubtable(module, entry.subtable)) {
        if (firstItem != 0) {
            if (USHORT panel = subtablePanel(*subtable, firstItem)) {
                return panel;
            }
        }
        // The owner itself is included, but the windows beyond it are not: for ids 5, 20, 300 with
        // an entry for 20 and none for 5, owner is 1, so 5 and 20 are tried and 300 is not.
        // Without a subtable, the extended panel below is the answer.
        for (std::size_t i = 0; i <= owner; ++i) {
            if (USHORT panel = subtablePanel(*subtable, windows[i])) {
                return panel;
            }
        }
    }
    return entry.extendedPanel;
}

USHORT extendedPanelFor(const HelpTableResource& table, std::span<const USHORT> windows)
{
    const std::size_t owner = firstWithEntry(table, windows);
    return owner == windows.size() ? 0 : helpTableEntry(table, windows[owner])->extendedPanel;
}

}  // namespace pm
