#include "platform/pm/controls/menu.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "platform/pm/controls/control_changed.h"
#include "platform/pm/help/help_internal.h"
#include "platform/pm/resources.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

// Whether a lookup by id looks into the drop-downs or only at the top level.
enum class Search {
    TopLevel,
    Submenus
};

Search searchFrom(MPARAM mp1)
{
    return SHORT2FROMMP(mp1) ? Search::Submenus : Search::TopLevel;
}

// What choosing an item sends to the owner, by item style, first match wins.
struct ChoiceMessage {
    ULONG style;  // 0 matches every item
    ULONG message;
};

constexpr ChoiceMessage choiceMessages[] = {
    {MIS_SYSCOMMAND, WM_SYSCOMMAND},
    {MIS_HELP, WM_HELP},
    {0, WM_COMMAND},
};

ULONG choiceMessageOf(ULONG style)
{
    return std::find_if(std::begin(choiceMessages), std::end(choiceMessages),
                        [style](const ChoiceMessage& c) { return c.style == 0 || (style & c.style); })
        ->message;
}

std::vector<MenuItem> copyItems(std::span<const MenuItemResource> resources)
{
    std::vector<MenuItem> items;
    items.reserve(resources.size());
    for (const MenuItemResource& r : resources) {
        MenuItem item;
        item.id = r.id;
        item.text = r.text ? r.text : "";
        item.style = r.style;
        item.attributes = r.attributes;
        item.submenu = copyItems(r.submenu);
        items.push_back(std::move(item));
    }
    return items;
}

// The item with `id` and the submenu items above it, outermost first; empty
// when there is none.
bool findPath(std::vector<MenuItem>& items, USHORT id, Search search, std::vector<MenuItem*>* path)
{
    for (MenuItem& item : items) {
        path->push_back(&item);
        if (item.id == id)
            return true;
        if (search == Search::Submenus && findPath(item.submenu, id, search, path))
            return true;
        path->pop_back();
    }
    return false;
}

// Holds windowLock() for as long as the found item is used.
class ItemLookup {
public:
    ItemLookup(HWND hwnd, USHORT id, Search search) : lock_(windowLock())
    {
        if (auto* state = controlState<MenuState>(hwnd))
            findPath(state->items, id, search, &path_);
    }
    MenuItem* item() const { return path_.empty() ? nullptr : path_.back(); }
    // An item can be chosen when neither it nor a submenu above it is disabled.
    bool selectable() const
    {
        return !path_.empty() && std::none_of(path_.begin(), path_.end(), [](const MenuItem* i) {
            return (i->attributes & MIA_DISABLED) != 0;
        });
    }

private:
    WindowLockGuard lock_;
    std::vector<MenuItem*> path_;
};

MRESULT Menu_Create(HWND hwnd, const MenuResource* resource)
{
    auto state = std::make_unique<MenuState>();
    if (resource)
        state->items = copyItems(resource->items);
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w)
        return 1;
    w->control = std::move(state);
    return 0;
}

MRESULT Menu_SetItemAttr(HWND hwnd, USHORT id, Search search, USHORT mask, USHORT data)
{
    bool changed = false;
    {
        ItemLookup lookup(hwnd, id, search);
        MenuItem* item = lookup.item();
        if (!item)
            return FALSE;
        const USHORT attributes = static_cast<USHORT>((item->attributes & ~mask) | (data & mask));
        changed = attributes != item->attributes;
        item->attributes = attributes;
    }
    if (changed)
        controlChanged(hwnd, ChangeControl);
    return TRUE;
}

MRESULT Menu_QueryItemAttr(HWND hwnd, USHORT id, Search search, USHORT mask)
{
    ItemLookup lookup(hwnd, id, search);
    return lookup.item() ? MRFROMSHORT(lookup.item()->attributes & mask) : 0;
}

MRESULT Menu_QueryItemText(HWND hwnd, USHORT id, USHORT bufferSize, char* buffer)
{
    ItemLookup lookup(hwnd, id, Search::Submenus);
    if (!lookup.item() || !buffer || bufferSize == 0)
        return 0;
    const std::string& text = lookup.item()->text;
    const std::size_t length = std::min<std::size_t>(text.size(), bufferSize - 1u);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return MRFROMSHORT(static_cast<USHORT>(length));
}

MRESULT Menu_IsItemValid(HWND hwnd, USHORT id, Search search)
{
    ItemLookup lookup(hwnd, id, search);
    return lookup.selectable() ? TRUE : FALSE;
}

MRESULT Menu_QueryItemCount(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    auto* state = controlState<MenuState>(hwnd);
    return state ? MRFROMSHORT(static_cast<USHORT>(state->items.size())) : 0;
}

// The user chose an item: a disabled one, a separator or a submenu head does
// nothing; anything else tells the owner, posted as a real choice is.
MRESULT Menu_UserSelect(HWND hwnd, USHORT id, bool byPointer)
{
    ULONG style = 0;
    HWND owner = 0;
    {
        ItemLookup lookup(hwnd, id, Search::Submenus);
        if (!lookup.selectable())
            return FALSE;
        style = lookup.item()->style;
        owner = findWindow(hwnd)->owner;
    }
    if (style & (MIS_SEPARATOR | MIS_SUBMENU))
        return FALSE;
    WinPostMsg(owner, choiceMessageOf(style), MPFROMSHORT(id),
               MPFROM2SHORT(CMDSRC_MENU, byPointer ? TRUE : FALSE));
    return TRUE;
}

// F1 on a highlighted item: the help manager answers, as it watches every
// menu; a disabled item has its help too.
MRESULT Menu_UserHelp(HWND hwnd, USHORT id)
{
    {
        ItemLookup lookup(hwnd, id, Search::Submenus);
        if (!lookup.item() || (lookup.item()->style & MIS_SEPARATOR))
            return FALSE;
    }
    return helpForMenuItem(hwnd, id) ? TRUE : FALSE;
}

}  // namespace

MRESULT MenuWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        return Menu_Create(hwnd, static_cast<const MenuResource*>(PVOIDFROMMP(mp1)));
    case MM_SETITEMATTR:
        return Menu_SetItemAttr(hwnd, SHORT1FROMMP(mp1), searchFrom(mp1), SHORT1FROMMP(mp2),
                                SHORT2FROMMP(mp2));
    case MM_QUERYITEMATTR:
        return Menu_QueryItemAttr(hwnd, SHORT1FROMMP(mp1), searchFrom(mp1), SHORT1FROMMP(mp2));
    case MM_QUERYITEMTEXT:
        return Menu_QueryItemText(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1),
                                  static_cast<char*>(PVOIDFROMMP(mp2)));
    case MM_ISITEMVALID:
        return Menu_IsItemValid(hwnd, SHORT1FROMMP(mp1), searchFrom(mp1));
    case MM_QUERYITEMCOUNT:
        return Menu_QueryItemCount(hwnd);
    case PMM_MENUSELECT:
        return Menu_UserSelect(hwnd, SHORT1FROMMP(mp1),
                               SHORT1FROMMP(mp2) == static_cast<USHORT>(MenuPick::Pointer));
    case PMM_MENUHELP:
        return Menu_UserHelp(hwnd, SHORT1FROMMP(mp1));
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
