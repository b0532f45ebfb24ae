// A user for the dialog, button and message-box tests: a thread of its own,
// with its own message queue, that acts on windows of the test's main thread
// by posting what the drawing back end would post for a real user.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/pm/pm.h"
#include "tests/support/pm_thread.h"

namespace dialog_test {

// Waits (polling) until `done` holds; false after `limit`.
inline bool waitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs `actions` on a new thread at once; the destructor waits for it.
class User {
public:
    explicit User(std::function<void()> actions)
        : thread_([actions = std::move(actions)] {
              testing_support::PmThread connection;
              actions();
          })
    {
    }
    ~User() { thread_.join(); }
    User(const User&) = delete;
    User& operator=(const User&) = delete;

private:
    std::thread thread_;
};

inline HWND focusWindow()
{
    return WinQueryFocus(HWND_DESKTOP);
}

// A key goes to the window with the focus, as the back end posts it.
inline void pressKey(USHORT virtualKey, USHORT flags = 0)
{
    WinPostMsg(focusWindow(), WM_CHAR, MPFROMSHORT(KC_VIRTUALKEY | flags), MPFROM2SHORT(0, virtualKey));
}

inline void typeChar(char ch, USHORT flags = 0)
{
    WinPostMsg(focusWindow(), WM_CHAR, MPFROMSHORT(KC_CHAR | flags),
               MPFROM2SHORT(static_cast<unsigned char>(ch), 0));
}

// A press of the pointer asks for the focus, the release clicks.
inline void click(HWND window)
{
    WinPostMsg(window, PMM_USERFOCUS, 0, 0);
    WinPostMsg(window, PMM_USERCLICK, 0, 0);
}

}  // namespace dialog_test
