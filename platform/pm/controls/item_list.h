// The items of a list box, or of a combo box's drop-down list, with their
// single selection, and the list messages (LM_*) both controls answer with
// them. Each control keeps an ItemList in its own state and hands every
// message to ItemList_ListMessage first.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/pm/messages.h"
#include "platform/pm/window_record.h"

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

// The list of a control whose state keeps it in a member `list`, for
// ListControl::find.
template <typename State>
ItemList* itemListOf(HWND hwnd)
{
    auto* state = controlState<State>(hwnd);
    return state ? &state->list : nullptr;
}

// A copy of the list taken under the lock, for a drawing back end on its
// own thread; empty when hwnd is no such control.
template <typename State>
ItemList itemListCopyOf(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    const ItemList* list = itemListOf<State>(hwnd);
    return list ? *list : ItemList{};
}

// The item index in the low half of a message parameter.
inline SHORT itemIndexFrom(MPARAM mp)
{
    return static_cast<SHORT>(SHORT1FROMMP(mp));
}

// Answers a list message (LM_*) from the control's list; nullopt for any
// other message. Indices are SHORT; answers that are indices or counts come
// back sign-extended, so LIT_NONE and LIT_ERROR read as -1 and -3.
std::optional<MRESULT> ItemList_ListMessage(HWND hwnd, const ListControl& control, ULONG msg, MPARAM mp1,
                                            MPARAM mp2);

// Up, Down, Home and End move the selection without wrapping; a letter
// selects the next item that starts with it. True when the key was the
// list's (those keys and every plain letter); others go on to the owner.
bool ItemList_Char(HWND hwnd, const ListControl& control, MPARAM mp1, MPARAM mp2);

// The user chose item `index` with the pointer (PMM_USERITEM); false when the
// control is disabled or there is no such item.
bool ItemList_UserChoose(HWND hwnd, const ListControl& control, SHORT index);

}  // namespace pm
