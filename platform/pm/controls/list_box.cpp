/*
 * Runs the list box window by joining the shared item list code to a few messages of its own.
 * ListBoxWndProc offers each message to ItemList_ListMessage first, then handles creation, pointer
 * choices and keys, and leaves the rest to WinDefWindowProc. WM_CREATE has to come first, since it
 * installs the state in which kListBox finds the list.
 */
#include "platform/pm/controls/list_box.h"

#include <memory>

#include "platform/pm/controls/control_events.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

// The false keeps the window text independent of the selection.
constexpr ListControl kListBox{itemListOf<ListBoxState>, LN_SELECT, false};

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
    // If the click moved the selection, LN_SELECT has already gone out, so the owner hears
    // LN_ENTER second.
    if (doubleClick)
        notifyOwner(hwnd, LN_ENTER);
    return TRUE;
}

}  // namespace

MRESULT ListBoxWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (std::optional<MRESULT> answer = ItemList_ListMessage(hwnd, kListBox, msg, mp1, mp2))
        return *answer;
    switch (msg) {
    case WM_CREATE:
        return ListBox_Create(hwnd);
    case PMM_USERITEM:
        return ListBox_UserItem(hwnd, itemIndexFrom(mp1), SHORT1FROMMP(mp2) != 0);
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
