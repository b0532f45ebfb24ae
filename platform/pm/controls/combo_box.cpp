/*
 * Fits the shared item list code to a drop-down list: ItemList_ListMessage is offered each message
 * first, and what it leaves unanswered goes to the combo box's own handlers or on to
 * WinDefWindowProc.
 */
#include "platform/pm/controls/combo_box.h"

#include <memory>

#include "platform/pm/win.h"

namespace pm {

namespace {

constexpr ListControl kComboBox{itemListOf<ComboBoxState>, CBN_LBSELECT, true};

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
    // Answered here, so the request never reaches WinDefWindowProc.
    return FALSE;
}

MRESULT ComboBox_UserItem(HWND hwnd, SHORT index)
{
    return ItemList_UserChoose(hwnd, kComboBox, index) ? TRUE : FALSE;
}

}  // namespace

MRESULT ComboBoxWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Tests whether there is an answer, not its value: an answer of 0 also ends the handling.
    if (std::optional<MRESULT> answer = ItemList_ListMessage(hwnd, kComboBox, msg, mp1, mp2))
        return *answer;
    switch (msg) {
    case WM_CREATE:
        return ComboBox_Create(hwnd);
    case WM_SETWINDOWPARAMS:
        return ComboBox_SetWindowParams();
    case PMM_USERITEM:
        return ComboBox_UserItem(hwnd, itemIndexFrom(mp1));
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
