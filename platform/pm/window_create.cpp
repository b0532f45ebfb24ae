// Creating and destroying windows.
#include <algorithm>
#include <cstring>

#include "platform/pm/backend.h"
#include "platform/pm/focus.h"
#include "platform/pm/message_queue.h"
#include "platform/pm/message_trace.h"
#include "platform/pm/presparams.h"
#include "platform/pm/win.h"
#include "platform/pm/window_classes.h"
#include "platform/pm/window_table.h"

namespace pm {

namespace {
// Call with the window lock held. In a list {A, B}, inserting behind A gives {A, child, B}; a
// sibling that is not in the list counts as HWND_TOP, so the child lands in front.
void insertChild(Window& parent, HWND child, HWND insertBehind)
{
    auto& list = parent.children;
    if (insertBehind == HWND_BOTTOM) {
        list.push_back(child);
        return;
    }
    auto sibling = std::find(list.begin(), list.end(), insertBehind);
    if (insertBehind == HWND_TOP || sibling == list.end())
        list.insert(list.begin(), child);
    else
        list.insert(sibling + 1, child);
}

void copyPresParams(Window& w, const void* presParams)
{
    if (!presParams)
        return;
    const auto* list = static_cast<const PRESPARAMS*>(presParams);
    for (ULONG i = 0; i < list->count; ++i) {
        const PRESPARAMS_ITEM& item = list->items[i];
        // Copied by size, not up to a zero byte, so binary values survive and the caller's block
        // is not needed afterwards.
        w.presParams.push_back(
            PresParam{item.id, std::string(static_cast<const char*>(item.value), item.size)});
    }
}

void destroyTree(HWND hwnd)
{
    std::vector<HWND> children;
    {
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(hwnd);
        // A second destruction of the same window, for example from its own WM_DESTROY handler,
        // ends here, so WM_DESTROY goes out once per window.
        if (!w || w->destroying)
            return;
        w->destroying = true;
    }
    // The window hears of its end before its children do.
    traceMessage(TraceEvent::Send, hwnd, WM_DESTROY, 0, 0);
    callWindowProc(hwnd, WM_DESTROY, 0, 0);
    {
        // The procedure ran without the lock and may have changed the children, so the window is
        // looked up again. The list is copied because each child's destroyTree erases that child
        // from the original.
        WindowLockGuard lock(windowLock());
        if (Window* w = findWindow(hwnd))
            children = w->children;
    }
    for (HWND child : children)
        destroyTree(child);
    forgetFocus(hwnd);
    if (haveBackend())
        backend().windowDestroyed(hwnd);
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    // While a tree is torn down the parent's record is still in the table, since a parent is
    // removed only after the loop over its children.
    if (Window* parent = findWindow(w->parent)) {
        auto& list = parent->children;
        list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    }
    removeWindow(hwnd);
}
}  // namespace

}  // namespace pm

using namespace pm;

HWND WinCreateWindow(HWND parent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y, LONG cx,
                     LONG cy, HWND owner, HWND insertBehind, ULONG id, const void* controlData,
                     const void* presParams)
{
    auto queue = currentQueue();
    const WindowClass* windowClass = findClass(className);
    if (!queue || !windowClass)
        return 0;

    HWND hwnd = 0;
    {
        WindowLockGuard lock(windowLock());
        Window* parentWindow = findWindow(parent);
        if (!parentWindow)
            return 0;
        auto w = std::make_unique<Window>();
        w->windowClass = windowClass;
        w->proc = windowClass->proc;
        w->queue = queue;
        w->parent = parent;
        w->owner = owner;
        // The id is cut to 16 bits: 0x10005 is stored as 5, while the CREATESTRUCT below carries
        // the full value.
        w->id = static_cast<USHORT>(id);
        w->style = style;
        w->text = text ? text : "";
        w->x = x;
        w->y = y;
        w->cx = cx;
        w->cy = cy;
        w->windowWords.assign(windowClass->windowWords, 0);
        copyPresParams(*w, presParams);
        Window* added = addWindow(std::move(w));
        hwnd = added->hwnd;
        // The window is in the table and in its parent's list before WM_CREATE is sent, so its
        // procedure can already use the handle.
        insertChild(*parentWindow, hwnd, insertBehind);
    }

    // Lives on this stack frame and points to the caller's own arguments, so a procedure must copy
    // what it wants to keep after WM_CREATE returns. pszText may be null here although the
    // window's own text is then "".
    CREATESTRUCT create{presParams, controlData, id,  insertBehind, owner,   cy,       cx,
                        y,          x,           style, text,       className, parent};
    traceMessage(TraceEvent::Send, hwnd, WM_CREATE, MPFROMP(controlData), MPFROMP(&create));
    if (callWindowProc(hwnd, WM_CREATE, MPFROMP(controlData), MPFROMP(&create)) != 0) {
        // The record already exists, so a refused creation goes through the full teardown, and the
        // procedure also gets WM_DESTROY.
        destroyTree(hwnd);
        return 0;
    }
    if (haveBackend())
        backend().windowChanged(hwnd, ChangeCreated);
    return hwnd;
}

BOOL WinDestroyWindow(HWND hwnd)
{
    if (isDesktop(hwnd))
        return FALSE;
    {
        WindowLockGuard lock(windowLock());
        if (!findWindow(hwnd))
            return FALSE;
    }
    destroyTree(hwnd);
    return TRUE;
}

// Answers FALSE from the moment destroyTree marks the window, although findWindow still finds the
// record until the teardown ends.
BOOL WinIsWindow(HAB, HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    return w && !w->destroying ? TRUE : FALSE;
}
