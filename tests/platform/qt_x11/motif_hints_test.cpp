// On a real X server (a private Xvfb): a frame's Motif hints offer a window
// manager only what the frame's flags allow - no sizing for a frame without
// a sizing border, no minimise or maximise without their buttons.
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include "platform/pm/pm.h"
#include "platform/qt/qt_backend.h"
#include "tests/support/pm_thread.h"
#include "tests/support/private_x_server.h"
#include "tests/support/watchdog.h"

namespace {

// The Motif window manager's function bits.
constexpr std::uint32_t kResize = 1u << 1;
constexpr std::uint32_t kMove = 1u << 2;
constexpr std::uint32_t kMinimize = 1u << 3;
constexpr std::uint32_t kMaximize = 1u << 4;
constexpr std::uint32_t kClose = 1u << 5;

// The fixture starts Qt on a private X server and makes sure it really uses xcb. The test then
// creates frames through the window layer and reads their hints back with motifFunctions(), which
// asks the server over a connection of its own, as a window manager would.
class MotifHintsOnX : public ::testing::Test {
protected:
    // One X server for the process: Qt stays connected to it until the end.
    static testing_support::PrivateXServer& server()
    {
        // Made at the first call and never deleted. A static object would be destroyed at exit,
        // perhaps while Qt is still connected to the server; a static pointer leaves it alone.
        static auto* made = new testing_support::PrivateXServer;
        return *made;
    }

    testing_support::Watchdog watchdog{std::chrono::seconds(30), "Motif hints test"};
    // Held by pointer because making it starts Qt, which reads the environment at that moment. A
    // plain member would be built before SetUp has set the variables.
    std::unique_ptr<testing_support::PmThread> thread;

    void SetUp() override
    {
        if (!testing_support::PrivateXServer::Installed())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_FALSE(server().display().empty()) << server().problem();
        // The last argument replaces any value already there, so the test does not open its
        // windows on the display of whoever runs it.
        setenv("DISPLAY", server().display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // No session bus to wait for: nothing here needs one.
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        thread = std::make_unique<testing_support::PmThread>();
        ASSERT_NE(pmqt::runningQtBackend(), nullptr) << PmInitializeFailureReason();
        // Under another platform plugin winId() would not be the id of an X window, and the
        // property could not be read.
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    }

    // The functions field of the native window's _MOTIF_WM_HINTS.
    static std::uint32_t motifFunctions(QWidget& window)
    {
        xcb_connection_t* connection = xcb_connect(server().display().c_str(), nullptr);
        const char name[] = "_MOTIF_WM_HINTS";
        // The 1 asks for the atom only if it already exists. If no client has made it, the atom
        // comes back as none, the property request fails and functions keeps its starting value.
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr);
        // All bits set equals none of the expected masks, so a property that is absent or too
        // short fails the comparison.
        std::uint32_t functions = 0xFFFFFFFF;
        if (atom) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), atom->atom,
                                 XCB_GET_PROPERTY_TYPE_ANY, 0, 5),
                nullptr);
            // The length is in bytes while the fields are 32 bits wide: the functions field is the
            // second, so 8 bytes must be there before index 1 is read.
            if (reply && xcb_get_property_value_length(reply) >= 8)
                functions = static_cast<const std::uint32_t*>(xcb_get_property_value(reply))[1];
            // xcb hands replies over to the caller, who frees them; free accepts the null reply of
            // a failed request.
            std::free(reply);
            std::free(atom);
        }
        xcb_disconnect(connection);
        return functions;
    }
};

struct HintsCase {
    const char* name;
    ULONG frameFlags;
    std::uint32_t functions;
};

TEST_F(MotifHintsOnX, AFramesMotifHintsOfferOnlyWhatItsFlagsAllow)
{
    // The title bar brings move, the system menu close, the sizing border resize, and each button
    // its own bit. The last two cases differ only in the maximise bit: 4 + 32 + 2 + 8 + 16 = 62
    // against 46. The comparison is for equality, so a surplus bit fails as much as a missing one.
    const HintsCase cases[] = {
        {"a dialog's frame, of fixed size", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, kMove | kClose},
        {"a message box without a system menu", FCF_TITLEBAR | FCF_DLGBORDER, kMove},
        {"the main window", FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX,
         kMove | kClose | kResize | kMinimize | kMaximize},
        {"sizable, only a minimise button", FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON,
         kMove | kClose | kResize | kMinimize},
    };
    WinRegisterClass(thread->hab(), "MotifClient", WinDefWindowProc, 0, 0);
    for (const HintsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // WinCreateStdWindow takes the flags through a pointer to non-const, so the constant case
        // is copied first.
        ULONG flags = c.frameFlags;
        HWND client = 0;
        HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "MotifClient", "Hints", WS_VISIBLE, 0, 0, &client);
        ASSERT_NE(frame, 0u);
        WinSetWindowPos(frame, 0, 100, 100, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        pmqt::runningQtBackend()->flush();
        QApplication::processEvents();
        QWidget* shown = pmqt::runningQtBackend()->widgetOf(frame);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(motifFunctions(*shown), c.functions);
        WinDestroyWindow(frame);
    }
}

}  // namespace
