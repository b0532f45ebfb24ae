// The layer's own record of a window. Every message is answered from this
// state; a drawing back end only shows it. Fields are read and written under
// windowLock(); window procedures are never called with the lock held.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pm/types.h"

namespace pm {

class MessageQueue;

struct WindowClass {
    std::string name;        // "#3" for built-in classes, the program's own name otherwise
    PFNWP proc = nullptr;    // the class procedure
    ULONG style = 0;         // CS_*
    ULONG windowWords = 0;   // bytes of window words beyond QWL_USER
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
    PFNWP proc = nullptr;             // current procedure (after subclassing)
    std::shared_ptr<MessageQueue> queue;  // queue of the thread that owns the window
    HWND parent = 0;
    HWND owner = 0;
    std::vector<HWND> children;       // stacking order, topmost first
    USHORT id = 0;
    ULONG style = 0;                  // WS_* and the class's own low bits
    std::string text;                 // code page 437
    LONG x = 0, y = 0, cx = 0, cy = 0;  // relative to the parent, origin bottom left
    bool minimized = false;
    bool maximized = false;
    LONG restoreX = 0, restoreY = 0, restoreCx = 0, restoreCy = 0;  // normal rectangle
    std::vector<PresParam> presParams;
    std::uintptr_t userWord = 0;      // QWL_USER (pointer-sized, so it can hold a pointer)
    std::vector<BYTE> windowWords;    // the class's own window words
    std::unique_ptr<ControlState> control;  // state of a built-in control
    bool destroying = false;
    void* backendData = nullptr;      // owned by the drawing back end
};

// The lock over the window table and every Window's fields.
std::recursive_mutex& windowLock();
using WindowLockGuard = std::lock_guard<std::recursive_mutex>;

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
