#include "platform/pm/window_table.h"

#include <unordered_map>

#include "platform/pm/backend.h"
#include "platform/pm/styles.h"

namespace pm {

namespace {
std::unordered_map<HWND, std::unique_ptr<Window>>& table()
{
    static std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    return windows;
}
// Handles below this are the standard ones (desktop, object, top, bottom).
constexpr HWND kFirstHandle = 0x100;
HWND nextHandle = kFirstHandle;

WindowClass desktopClass{"#desktop", nullptr, 0, 0};
}  // namespace

std::recursive_mutex& windowLock()
{
    static std::recursive_mutex lock;
    return lock;
}

Window* findWindow(HWND hwnd)
{
    auto& windows = table();
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}

bool isDesktop(HWND hwnd)
{
    return hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT;
}

Window* addWindow(std::unique_ptr<Window> window)
{
    // Handles are never reused within a run, so a stale handle names nothing.
    window->hwnd = nextHandle++;
    Window* raw = window.get();
    table().emplace(raw->hwnd, std::move(window));
    return raw;
}

void removeWindow(HWND hwnd)
{
    table().erase(hwnd);
}

std::vector<HWND> windowsOfQueue(const MessageQueue* queue)
{
    std::vector<HWND> result;
    for (auto& [hwnd, window] : table())
        if (window->queue.get() == queue)
            result.push_back(hwnd);
    return result;
}

void ensureDesktop()
{
    WindowLockGuard lock(windowLock());
    for (HWND hwnd : {HWND_DESKTOP, HWND_OBJECT}) {
        auto& slot = table()[hwnd];
        if (!slot) {
            slot = std::make_unique<Window>();
            slot->hwnd = hwnd;
            slot->windowClass = &desktopClass;
            slot->style = WS_VISIBLE;
        }
        if (hwnd == HWND_DESKTOP && haveBackend()) {
            slot->cx = backend().screenWidth();
            slot->cy = backend().screenHeight();
        }
    }
}

}  // namespace pm
