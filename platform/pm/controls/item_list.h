// The items of a list box, or of a combo box's drop-down list, with their
// single selection, and the list messages (LM_*) both controls answer with
// them. Each control keeps an ItemList in its own state and hands its LM_*
// messages to the ItemList_* helpers.
#pragma once

#include <string>
#include <vector>

#include "platform/pm/messages.h"
#include "platform/pm/window.h"

namespace pm {

struct ItemList {
    std::vector<std::string> items;  // texts in list order, code page 437
    SHORT selected = LIT_NONE;       // index of the selected item, LIT_NONE when none
};

// What the helpers need to know of the control that holds the list.
struct ListControl {
    ItemList* (*find)(HWND hwnd);  // the control's list, under windowLock(); nullptr when not one
    USHORT selectCode;             // WM_CONTROL code of a new selection (LN_SELECT, CBN_LBSELECT)
    bool textShowsSelection;       // the window text is the selected item's (combo boxes)
};

// The list messages. Indices are SHORT; answers that are indices or counts
// come back sign-extended, so LIT_NONE and LIT_ERROR read as -1 and -3.
MRESULT ItemList_InsertItem(HWND hwnd, const ListControl& control, SHORT index, PCSZ text);
MRESULT ItemList_DeleteItem(HWND hwnd, const ListControl& control, SHORT index);
MRESULT ItemList_DeleteAll(HWND hwnd, const ListControl& control);
MRESULT ItemList_SelectItem(HWND hwnd, const ListControl& control, SHORT index, bool select);
MRESULT ItemList_QuerySelection(HWND hwnd, const ListControl& control, SHORT after);
MRESULT ItemList_SetItemText(HWND hwnd, const ListControl& control, SHORT index, PCSZ text);
MRESULT ItemList_QueryItemText(HWND hwnd, const ListControl& control, MPARAM mp1, MPARAM mp2);
MRESULT ItemList_QueryItemTextLength(HWND hwnd, const ListControl& control, SHORT index);
MRESULT ItemList_QueryItemCount(HWND hwnd, const ListControl& control);

// Up, Down, Home and End move the selection without wrapping; a letter
// selects the next item that starts with it. True when the key was the
// list's (those keys and every plain letter); others go on to the owner.
bool ItemList_Char(HWND hwnd, const ListControl& control, MPARAM mp1, MPARAM mp2);

// The user chose item `index` with the pointer (PMM_USERITEM); false when the
// control is disabled or there is no such item.
bool ItemList_UserChoose(HWND hwnd, const ListControl& control, SHORT index);

}  // namespace pm
