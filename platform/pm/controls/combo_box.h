// The combo box (WC_COMBOBOX) as a drop-down list (CBS_DROPDOWNLIST): a
// one-line field that shows the selected item, over a list that drops down.
// Its height includes the list; the field is its top line. The window text is
// the selected item's text. Editable fields (CBS_SIMPLE, CBS_DROPDOWN) are
// not built: every combo box here behaves as a drop-down list.
#pragma once

#include "platform/pm/controls/item_list.h"
#include "platform/pm/window_record.h"

namespace pm {

struct ComboBoxState : ControlState {
    ItemList list;  // the drop-down list's items and the selection the field shows
};

MRESULT ComboBoxWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace pm
