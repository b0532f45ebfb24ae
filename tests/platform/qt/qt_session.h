// Tests of the Qt back end run on Qt's offscreen platform, connected to the
// window layer on the test's own (main) thread, which is the GUI thread.
#pragma once

#include <chrono>
#include <cstdlib>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include <QString>

#include "platform/pm/pm.h"
#include "platform/qt/qt_backend.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace qt_testing {

// Comes first in a fixture, so Qt starts offscreen even outside ctest.
struct OffscreenQt {
    OffscreenQt() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
};

class QtSession : public ::testing::Test {
protected:
    OffscreenQt offscreen;
    testing_support::Watchdog watchdog{std::chrono::seconds(30), "Qt back-end test"};
    testing_support::PmThread thread;

    void SetUp() override { ASSERT_NE(pmqt::runningQtBackend(), nullptr) << PmInitializeFailureReason(); }

    pmqt::QtBackend& backend() { return *pmqt::runningQtBackend(); }

    // Dispatches messages (and Qt's events) until `done` holds.
    bool pumpUntil(const std::function<bool()>& done)
    {
        return thread.pumpUntil(done, std::chrono::seconds(5));
    }

    QWidget* widgetOf(HWND hwnd) { return backend().widgetOf(hwnd); }

    // A visible frame with a title bar and a plain client, at (x, y) in the
    // platform's screen coordinates.
    HWND makeFrame(const char* title, LONG x, LONG y, LONG cx, LONG cy, HWND* client = nullptr,
                   PCSZ clientClass = kClientClass, ULONG flags = FCF_TITLEBAR, HMODULE module = 0,
                   ULONG resourceId = 0)
    {
        WinRegisterClass(thread.hab(), kClientClass, WinDefWindowProc, 0, 0);
        HWND made = 0;
        HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, clientClass, title, WS_VISIBLE, module,
                                        resourceId, &made);
        WinSetWindowPos(frame, 0, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        if (client)
            *client = made;
        return frame;
    }

    // The first message of that kind queued for hwnd, left in the queue.
    bool queued(HWND hwnd, ULONG msg, QMSG* found = nullptr)
    {
        QMSG ignored;
        return WinPeekMsg(thread.hab(), found ? found : &ignored, hwnd, msg, msg, PM_NOREMOVE) != FALSE;
    }

    static constexpr PCSZ kClientClass = "QtTestClient";
};

}  // namespace qt_testing
