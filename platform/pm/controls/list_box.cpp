#include "platform/pm/controls/list_box.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/pm/backend.h"
#include "platform/pm/controls/control_events.h"
#include "platform/pm/presparams.h"
#include "platform/pm/styles.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

// The false keeps the window text independent of the selection.
constexpr ListControl kListBox{itemListOf<ListBoxState>, LN_SELECT, false};

std::string fontOf(HWND hwnd)
{
    char font[64] = {};
    ULONG found = 0;
    const ULONG size = WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, &found, sizeof font, font, 0);
    return size ? std::string(font, strnlen(font, size)) : std::string(PM_DEFAULT_FONT);
}

// Unless LS_NOADJUSTPOS, the list is made as high as a whole number of items
// (at least one) that fits the height it was given, its top edge kept, so
// that no half item shows at the bottom.
void fitWholeItems(Window& w, LONG itemHeight)
{
    if ((w.style & LS_NOADJUSTPOS) || itemHeight <= 0)
        return;
    const LONG inside = w.cy - 2 * kListBoxBorder;
    const LONG items = std::max<LONG>(1, inside / itemHeight);
    const LONG top = w.y + w.cy;
    w.cy = items * itemHeight + 2 * kListBoxBorder;
    w.y = top - w.cy;
}

MRESULT ListBox_Create(HWND hwnd)
{
    // The font's metrics come from the back end, which is never asked with the lock held.
    const LONG itemHeight = haveBackend() ? listBoxItemHeight(backend().fontInfo(fontOf(hwnd))) : 0;
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w)
        return 1;
    auto state = std::make_unique<ListBoxState>();
    state->itemHeight = itemHeight;
    fitWholeItems(*w, itemHeight);
    w->control = std::move(state);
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

LONG listBoxItemHeight(const FontInfo& font)
{
    return font.maxAscender + font.maxDescender + 2;
}

LONG listBoxItemHeightOf(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    const auto* state = controlState<ListBoxState>(hwnd);
    return state ? state->itemHeight : 0;
}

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
