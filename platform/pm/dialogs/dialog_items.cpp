/*
 * Lists a window's children as dialog items, cuts that list into WS_GROUP runs and climbs from a
 * window to the item holding it. Each lookup runs under windowLock() but returns plain handles, so
 * a window may be gone by the time the caller uses one.
 */
#include "platform/pm/dialogs/dialog_items.h"

#include <algorithm>
#include <iterator>

#include "platform/pm/styles.h"
#include "platform/pm/window_record.h"

namespace pm {

namespace {

constexpr USHORT frameControlIds[] = {FID_SYSMENU, FID_TITLEBAR, FID_MINMAX, FID_MENU, FID_CLIENT};

// Under windowLock().
std::vector<HWND> itemsLocked(const Window& parent)
{
    std::vector<HWND> items;
    for (HWND child : parent.children) {
        const Window* c = findWindow(child);
        if (c && !c->destroying && !isFrameControlId(c->id))
            items.push_back(child);
    }
    return items;
}

}  // namespace

bool isFrameControlId(USHORT id)
{
    return std::find(std::begin(frameControlIds), std::end(frameControlIds), id) != std::end(frameControlIds);
}

std::vector<HWND> dialogItems(HWND parent)
{
    WindowLockGuard lock(windowLock());
    const Window* w = findWindow(parent);
    return w ? itemsLocked(*w) : std::vector<HWND>{};
}

std::vector<HWND> groupOf(HWND item)
{
    WindowLockGuard lock(windowLock());
    const Window* w = findWindow(item);
    const Window* parent = w ? findWindow(w->parent) : nullptr;
    if (!parent)
        return {};
    const std::vector<HWND> items = itemsLocked(*parent);
    auto at = std::find(items.begin(), items.end(), item);
    if (at == items.end())
        return {};
    // findWindow() needs no null check here: itemsLocked() found each of these handles under the
    // same lock.
    auto startsGroup = [](HWND hwnd) { return (findWindow(hwnd)->style & WS_GROUP) != 0; };
    // With items A (WS_GROUP), B, C, D (WS_GROUP), asking for C walks back to A and stops before
    // D, giving A, B, C. If no earlier item has WS_GROUP, the group starts at the first item.
    auto first = at;
    while (first != items.begin() && !startsGroup(*first))
        --first;
    // The search starts after the item, so one that has WS_GROUP itself does not end its own
    // group.
    auto last = std::find_if(at + 1, items.end(), startsGroup);
    return std::vector<HWND>(first, last);
}

HWND itemContaining(HWND dialog, HWND window)
{
    WindowLockGuard lock(windowLock());
    for (const Window* w = findWindow(window); w; w = findWindow(w->parent)) {
        // The climb ends at the direct child of the dialog; focus inside a frame control such as
        // the menu counts as no item.
        if (w->parent == dialog)
            return isFrameControlId(w->id) ? 0 : w->hwnd;
        if (isDesktop(w->hwnd))
            break;
    }
    return 0;
}

}  // namespace pm
