#include "platform/pm/window_table.h"

#include <atomic>
#include <cstdio>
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

namespace {
// How deep the calling thread holds the window lock (it is recursive).
thread_local int lockDepth = 0;
std::atomic<std::uint64_t> breaches{0};
}  // namespace

void WindowLock::lock()
{
    mutex_.lock();
    ++lockDepth;
}

void WindowLock::unlock()
{
    --lockDepth;
    mutex_.unlock();
}

bool WindowLock::try_lock()
{
    if (!mutex_.try_lock())
        return false;
    ++lockDepth;
    return true;
}

bool WindowLock::heldByThisThread() const
{
    return lockDepth > 0;
}

WindowLock& windowLock()
{
    static WindowLock lock;
    return lock;
}

void expectWindowLockFree(const char* what)
{
    if (!windowLock().heldByThisThread())
        return;
    ++breaches;
    std::fprintf(stderr, "brinekeg: %s called with the window lock held\n", what);
}

std::uint64_t windowLockBreaches()
{
    return breaches.load();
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
    // The screen is asked before the lock is taken: the back end may have to
    // ask its GUI thread, which may be waiting for the lock.
    const bool measured = haveBackend();
    const LONG screenCx = measured ? backend().screenWidth() : 0;
    const LONG screenCy = measured ? backend().screenHeight() : 0;
    WindowLockGuard lock(windowLock());
    for (HWND hwnd : {HWND_DESKTOP, HWND_OBJECT}) {
        auto& slot = table()[hwnd];
        if (!slot) {
            slot = std::make_unique<Window>();
            slot->hwnd = hwnd;
            slot->windowClass = &desktopClass;
            slot->style = WS_VISIBLE;
        }
        if (hwnd == HWND_DESKTOP && measured) {
            slot->cx = screenCx;
            slot->cy = screenCy;
        }
    }
}

}  // namespace pm
