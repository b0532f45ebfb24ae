// The seam between the window layer and whatever draws it. The layer calls
// the back end after it has changed a window's state; the back end reads the
// state (under windowLock()) and shows it, and reports user input by posting
// messages. A back end never calls window procedures itself.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/pm/types.h"

namespace pm {

// What changed on a window, as a mask.
enum Change : ULONG {
    ChangeCreated = 0x0001,
    ChangePosition = 0x0002,
    ChangeVisibility = 0x0004,
    ChangeEnabled = 0x0008,
    ChangeText = 0x0010,
    ChangeStyle = 0x0020,
    ChangePresParams = 0x0040,
    ChangeControl = 0x0080,  // control-specific state (check, items, selection ...)
    ChangeZOrder = 0x0100,
    ChangeFocus = 0x0200,
    ChangeState = 0x0400,  // minimised, maximised, restored
};

struct FontInfo {
    LONG averageCharWidth;
    LONG maxAscender;
    LONG maxDescender;
    LONG externalLeading;
    LONG emHeight;
    LONG maxCharIncrement;
    std::string family;
    std::string face;
    SHORT pointSize;
};

// What the window manager draws around a top-level frame (its border and
// title bar), in pixels; all 0 where it draws nothing or is not known yet.
struct FrameMargins {
    LONG left = 0;
    LONG right = 0;
    LONG top = 0;
    LONG bottom = 0;
    friend bool operator==(const FrameMargins&, const FrameMargins&) = default;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Called on the thread that owns hwnd, after the change; must not block on
    // another thread. ChangeCreated comes once, after WM_CREATE.
    virtual void windowChanged(HWND hwnd, ULONG changes) = 0;
    // Called on the owning thread just before the record goes away.
    virtual void windowDestroyed(HWND hwnd) = 0;

    // Screen size in pixels.
    virtual LONG screenWidth() = 0;
    virtual LONG screenHeight() = 0;
    // Metrics of a "size.Face" font string ("" or unknown: the default font).
    virtual FontInfo fontInfo(const std::string& fontNameSize) = 0;
    // Width in pixels of a single line of text in a font.
    virtual LONG textWidth(const std::string& fontNameSize, const std::string& text) = 0;
    // Height of a frame's menu bar for the given menu window (0: none).
    virtual LONG menuBarHeight(HWND menu) = 0;

    virtual void setPointer(HPOINTER pointer) = 0;
    // The window manager's margins of a top-level frame, from any thread: the
    // frame's rectangle is its outer one, and its children lie inside them.
    // When they change the back end posts PMM_FRAMEMARGINS to the frame.
    virtual FrameMargins frameMargins(HWND) { return {}; }
    // Sounds the display's bell, from any thread; false when there is no
    // display to sound it.
    virtual bool ringBell() { return false; }
    // Shows a folder in the desktop's file manager (its own handler of file
    // URLs), from any thread; false when there is no desktop to ask.
    virtual bool openFolder(const std::string&) { return false; }

    // The GUI thread's message queue waits here so that the toolkit keeps
    // running; returns when woken, when input arrived, or after at most
    // `limit`. wake() may be called from any thread.
    virtual void waitOnGuiThread(std::chrono::milliseconds limit) = 0;
    virtual void wake() = 0;
};

// The back end in use; the first WinInitialize creates it with createBackend().
Backend& backend();
bool haveBackend();
// Defined by the back-end library the executable links (qt or null); returns
// nullptr with a reason when the display cannot be reached.
std::unique_ptr<Backend> createBackend(std::string* whyNot);
// Also defined by the back-end library: true when the back end can only be
// started on, and draw from, the process's main thread (a toolkit's rule).
bool BackendNeedsMainThread();

// Keeps the first back end created; later calls are ignored.
void installBackend(std::unique_ptr<Backend> created);

// Lets tests (or a screenshot tool) replace the back end before WinInitialize.
void setBackendForTesting(std::unique_ptr<Backend> backend);

}  // namespace pm
