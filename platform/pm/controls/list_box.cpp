#include "platform/pm/controls/list_box.h"

#include <memory>

#include "platform/pm/controls/control_events.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

ItemList* listOf(HWND hwnd)
{
    auto* state = controlState<ListBoxState>(hwnd);
    return state ? &state->list : nullptr;
}

constexpr ListControl kListBox{listOf, LN_SELECT, false};

SHORT indexFrom(MPARAM mp)
{
    return static_cast<SHORT>(SHORT1FROMMP(mp));
}

MRESULT ListBox_Create(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w)
        return 1;
    w->control = std::make_unique<ListBoxState>();
    return 0;
}

// Enter tells the owner (LN_ENTER) and still reaches the dialog, which
// presses its default button.
bool ListBox_Char(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const USHORT flags = SHORT1FROMMP(mp1);
    const USHORT key = SHORT2FROMMP(mp2);
    if ((flags & KC_VIRTUALKEY) && (key == VK_ENTER || key == VK_NEWLINE) && plainKeyDown(flags) &&
        enabledForUser(hwnd)) {
        notifyOwner(hwnd, LN_ENTER);
        return false;
    }
    return ItemList_Char(hwnd, kListBox, mp1, mp2);
}

// A click selects the item; a double click also tells the owner LN_ENTER.
MRESULT ListBox_UserItem(HWND hwnd, SHORT index, bool doubleClick)
{
    if (!ItemList_UserChoose(hwnd, kListBox, index))
        return FALSE;
    if (doubleClick)
        notifyOwner(hwnd, LN_ENTER);
    return TRUE;
}

}  // namespace

MRESULT ListBoxWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        return ListBox_Create(hwnd);
    case LM_INSERTITEM:
        return ItemList_InsertItem(hwnd, kListBox, indexFrom(mp1), static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case LM_DELETEITEM:
        return ItemList_DeleteItem(hwnd, kListBox, indexFrom(mp1));
    case LM_DELETEALL:
        return ItemList_DeleteAll(hwnd, kListBox);
    case LM_SELECTITEM:
        return ItemList_SelectItem(hwnd, kListBox, indexFrom(mp1), SHORT1FROMMP(mp2) != 0);
    case LM_QUERYSELECTION:
        return ItemList_QuerySelection(hwnd, kListBox, indexFrom(mp1));
    case LM_SETITEMTEXT:
        return ItemList_SetItemText(hwnd, kListBox, indexFrom(mp1), static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case LM_QUERYITEMTEXT:
        return ItemList_QueryItemText(hwnd, kListBox, mp1, mp2);
    case LM_QUERYITEMTEXTLENGTH:
        return ItemList_QueryItemTextLength(hwnd, kListBox, indexFrom(mp1));
    case LM_QUERYITEMCOUNT:
        return ItemList_QueryItemCount(hwnd, kListBox);
    case PMM_USERITEM:
        return ListBox_UserItem(hwnd, indexFrom(mp1), SHORT1FROMMP(mp2) != 0);
    case WM_CHAR:
        if (ListBox_Char(hwnd, mp1, mp2))
            return TRUE;
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
