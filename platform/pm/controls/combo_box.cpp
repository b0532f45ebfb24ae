#include "platform/pm/controls/combo_box.h"

#include <memory>

#include "platform/pm/win.h"

namespace pm {

namespace {

ItemList* listOf(HWND hwnd)
{
    auto* state = controlState<ComboBoxState>(hwnd);
    return state ? &state->list : nullptr;
}

constexpr ListControl kComboBox{listOf, CBN_LBSELECT, true};

SHORT indexFrom(MPARAM mp)
{
    return static_cast<SHORT>(SHORT1FROMMP(mp));
}

MRESULT ComboBox_Create(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w)
        return 1;
    w->text.clear();  // nothing is selected yet
    w->control = std::make_unique<ComboBoxState>();
    return 0;
}

// The field of a drop-down list shows the selection and takes no other text.
MRESULT ComboBox_SetWindowParams()
{
    return FALSE;
}

MRESULT ComboBox_UserItem(HWND hwnd, SHORT index)
{
    return ItemList_UserChoose(hwnd, kComboBox, index) ? TRUE : FALSE;
}

}  // namespace

MRESULT ComboBoxWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        return ComboBox_Create(hwnd);
    case WM_SETWINDOWPARAMS:
        return ComboBox_SetWindowParams();
    case LM_INSERTITEM:
        return ItemList_InsertItem(hwnd, kComboBox, indexFrom(mp1), static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case LM_DELETEITEM:
        return ItemList_DeleteItem(hwnd, kComboBox, indexFrom(mp1));
    case LM_DELETEALL:
        return ItemList_DeleteAll(hwnd, kComboBox);
    case LM_SELECTITEM:
        return ItemList_SelectItem(hwnd, kComboBox, indexFrom(mp1), SHORT1FROMMP(mp2) != 0);
    case LM_QUERYSELECTION:
        return ItemList_QuerySelection(hwnd, kComboBox, indexFrom(mp1));
    case LM_SETITEMTEXT:
        return ItemList_SetItemText(hwnd, kComboBox, indexFrom(mp1), static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case LM_QUERYITEMTEXT:
        return ItemList_QueryItemText(hwnd, kComboBox, mp1, mp2);
    case LM_QUERYITEMTEXTLENGTH:
        return ItemList_QueryItemTextLength(hwnd, kComboBox, indexFrom(mp1));
    case LM_QUERYITEMCOUNT:
        return ItemList_QueryItemCount(hwnd, kComboBox);
    case PMM_USERITEM:
        return ComboBox_UserItem(hwnd, indexFrom(mp1));
    case WM_CHAR:
        if (ItemList_Char(hwnd, kComboBox, mp1, mp2))
            return TRUE;
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
