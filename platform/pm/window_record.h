// The layer's own record of a window. Every message is answered from this
// state; a drawing back end only shows it. The rule of windowLock() is below,
// beside the lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pm/types.h"

namespace pm {

class MessageQueue;

struct WindowClass {
    std::string name;       // "#3" for built-in classes, the program's own name otherwise
    PFNWP proc = nullptr;   // the class procedure
    ULONG style = 0;        // CS_*
    ULONG windowWords = 0;  // bytes of window words beyond QWL_USER
};

// One presentation parameter: its id and its exact bytes.
struct PresParam {
    ULONG id;
    std::string bytes;
};

// Per-class state of a control; each control file derives its own.
struct ControlState {
    virtual ~ControlState() = default;
};

struct Window {
    HWND hwnd = 0;
    const WindowClass* windowClass = nullptr;
    PFNWP proc = nullptr;                 // current procedure (after subclassing)
    std::shared_ptr<MessageQueue> queue;  // queue of the thread that owns the window
    HWND parent = 0;
    HWND owner = 0;
    std::vector<HWND> children;  // stacking order, topmost first
    USHORT id = 0;
    ULONG style = 0;                    // WS_* and the class's own low bits
    std::string text;                   // code page 437
    LONG x = 0, y = 0, cx = 0, cy = 0;  // relative to the parent, origin bottom left
    bool minimized = false;
    bool maximized = false;
    LONG restoreX = 0, restoreY = 0, restoreCx = 0, restoreCy = 0;  // normal rectangle
    std::vector<PresParam> presParams;
    std::uintptr_t userWord = 0;            // QWL_USER (pointer-sized, so it can hold a pointer)
    std::vector<BYTE> windowWords;          // the class's own window words
    std::unique_ptr<ControlState> control;  // state of a built-in control
    bool destroying = false;
    void* backendData = nullptr;  // owned by the drawing back end
};

// The lock over the window table, every Window's fields and every control's
// state. The rule:
//
// - Writing: the window table, a Window's fields and the state a drawing back
//   end reads are written only with the lock held, on any thread.
// - A control's state is changed only by its window procedure, so only on the
//   thread that owns the control. That thread may read its own control's
//   state without the lock; every other thread (the drawing back end on the
//   GUI thread, automation, a sender on another thread) reads it under the
//   lock. State that no other thread ever reads (a container's records that
//   are allocated but not inserted, its loose columns) needs no lock at all.
// - A pointer from findWindow() or controlState() is good while the lock is
//   held; on the owning thread it stays good until that thread destroys the
//   window, which only it can do.
// - Never with the lock held: a window procedure (sending or dispatching a
//   message, telling an owner), the drawing back end, program code such as a
//   container's sort function, or a wait for another thread. Copy out what is
//   needed, let the lock go, then call. The lock is recursive only so that
//   small helpers that take it can be used inside a locked block.
//
// The layer checks the last point where it calls out: a call made with the
// lock held is reported on stderr and counted (windowLockBreaches()), which
// the tests check after every test.
class WindowLock {
public:
    void lock();
    void unlock();
    bool try_lock();
    // True when the calling thread holds the lock.
    bool heldByThisThread() const;

private:
    std::recursive_mutex mutex_;
};

WindowLock& windowLock();
using WindowLockGuard = std::lock_guard<WindowLock>;

// Where the layer is about to call out of itself (`what`: "a window procedure",
// "the drawing back end" ...): reports and counts a call with the lock held.
void expectWindowLockFree(const char* what);
// How many calls so far were made with the lock held.
std::uint64_t windowLockBreaches();

// Looks a handle up; nullptr when it names no window. Hold windowLock()
// while using the result.
Window* findWindow(HWND hwnd);

// The built-in control state of a window, or nullptr if it has another type.
template <typename State>
State* controlState(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return w ? dynamic_cast<State*>(w->control.get()) : nullptr;
}

// True if hwnd is the desktop (or the object window).
bool isDesktop(HWND hwnd);

}  // namespace pm
