// Finding the help panel for a window and item through the help tables.
#pragma once

#include <span>

#include "platform/pm/resources.h"

namespace pm {

// The help table's entry for a window id, or nullptr.
const HelpTableEntry* helpTableEntry(const HelpTableResource& table, USHORT windowId);

// The panel that a subtable gives an item, or 0.
USHORT subtablePanel(const HelpSubtableResource& subtable, USHORT item);

// The panel for a help request. windows holds the ids of the windows from the
// one the request is about outwards (focus control, its parents, the dialog
// or frame, its owners); the first with a help-table entry chooses the
// subtable. Then firstItem (a menu item, 0 for none) and the ids of the
// windows up to that one are looked up in the subtable in order; none found
// gives that window's extended-help panel. 0: no window has an entry.
USHORT panelForHelpRequest(HMODULE module, const HelpTableResource& table, std::span<const USHORT> windows,
                           USHORT firstItem);

// The extended-help panel of the first window in windows with an entry, or 0.
USHORT extendedPanelFor(const HelpTableResource& table, std::span<const USHORT> windows);

}  // namespace pm
