// The items of a dialog (or of any window's children) in template order,
// and their WS_GROUP groups, as the dialog keys and radio buttons walk them.
#pragma once

#include <vector>

#include "platform/pm/types.h"

namespace pm {

// True for the ids of frame controls (title bar, system menu, menu ...),
// which are children of a frame but no dialog items.
bool isFrameControlId(USHORT id);

// The children of `parent` but its frame controls, in creation order (the
// dialog manager creates each item at the bottom, so this is template order).
std::vector<HWND> dialogItems(HWND parent);

// The group `item` belongs to: from the nearest item at or before it that has
// WS_GROUP up to the next one that has it (exclusive), in order.
std::vector<HWND> groupOf(HWND item);

// The item of `dialog` that is `window` or one of its ancestors, or 0.
HWND itemContaining(HWND dialog, HWND window);

}  // namespace pm
