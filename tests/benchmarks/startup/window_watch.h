// What the benchmark sees of a program on its X server: the first main
// window to be mapped, and the moment the program answers the window
// system's ping sent to it (_NET_WM_PING, which the toolkit answers only
// from its running event loop). Both programs are watched the same way and
// neither is changed for it.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <string>

namespace startup_benchmark {

using Clock = std::chrono::steady_clock;

struct FirstAnswer {
    bool answered = false;
    Clock::time_point at;         // when the answer reached us
    xcb_window_t window = 0;      // the main window that answered
    std::string problem;          // why there is no answer
};

class WindowWatch {
public:
    // Connects to display and watches the top-level windows of every client.
    explicit WindowWatch(const std::string& display);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    bool connected() const { return connection_ != nullptr; }

    // Waits until child maps a top-level window titled `title`, pings it, and
    // waits for the answer. Any other top-level window mapped first (a
    // message box) is a problem: the answer would be the box's.
    FirstAnswer WaitForFirstAnswer(pid_t child, const std::string& title, Clock::time_point deadline);

    // Asks the window to close as the window manager's close button does
    // (WM_DELETE_WINDOW), and forgets every event so far.
    void AskToClose(xcb_window_t window);

private:
    xcb_atom_t atom(const char* name);
    std::string titleOf(xcb_window_t window);
    void sendProtocolMessage(xcb_window_t window, xcb_atom_t protocol);
    bool isPingAnswer(const xcb_generic_event_t* event, xcb_window_t pinged) const;
    // The next event, or nullptr when none came by `until`.
    xcb_generic_event_t* nextEvent(Clock::time_point until);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t wmProtocols_ = 0;
    xcb_atom_t wmDeleteWindow_ = 0;
    xcb_atom_t netWmPing_ = 0;
};

}  // namespace startup_benchmark
