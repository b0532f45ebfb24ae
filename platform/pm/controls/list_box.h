// The list box (WC_LISTBOX): a column of code page 437 texts with one
// selected item, chosen by the program, the cursor keys or the pointer.
#pragma once

#include "platform/pm/controls/item_list.h"
#include "platform/pm/window_record.h"

namespace pm {

struct ListBoxState : ControlState {
    ItemList list;  // the items and the selection
};

MRESULT ListBoxWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace pm
