// The list box (WC_LISTBOX): a column of code page 437 texts with one
// selected item, chosen by the program, the cursor keys or the pointer.
#pragma once

#include "platform/pm/backend.h"
#include "platform/pm/controls/item_list.h"
#include "platform/pm/window_record.h"

namespace pm {

struct ListBoxState : ControlState {
    ItemList list;        // the items and the selection
    LONG itemHeight = 0;  // each item's height in pixels, from the list's font
};

// The frame around the items, in pixels on each side.
constexpr LONG kListBoxBorder = 2;

// An item's height for a font of these metrics: the font's line and a pixel
// above and below it.
LONG listBoxItemHeight(const FontInfo& font);

// The item height a list box draws with; 0 when hwnd is no list box.
LONG listBoxItemHeightOf(HWND hwnd);

MRESULT ListBoxWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace pm
