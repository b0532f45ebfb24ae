// Whether Qt can start here is decided before Qt is asked, since it ends the
// process when it cannot.
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/qt/display_probe.h"
#include "tests/support/private_x_server.h"

using namespace pmqt;

namespace {

// Sets the display variables for one test and puts them back afterwards.
class DisplayEnvironment : public ::testing::Test {
protected:
    // SetUp fills saved_ in the order of this list and TearDown pairs the two by index, so a name
    // added here is saved, cleared and restored with no other change.
    static constexpr const char* kNames[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                             "XDG_RUNTIME_DIR"};

    void SetUp() override
    {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt and one set to "" as an empty string, so
            // TearDown can tell the two apart. The value is copied before unsetenv, which may
            // invalidate the pointer getenv returned.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }

    void TearDown() override
    {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }

    static void set(const char* name, const char* value) { setenv(name, value, 1); }

private:
    std::vector<std::optional<std::string>> saved_;
};

}  // namespace

TEST_F(DisplayEnvironment, OffscreenNeedsNoDisplay)
{
    set("QT_QPA_PLATFORM", "offscreen");
    std::string why;
    // The message is streamed after the comparison has made the call, so a failure prints the
    // reason chooseQtPlatform left in why.
    EXPECT_EQ(chooseQtPlatform(&why), std::optional<std::string>("offscreen")) << why;
}

TEST_F(DisplayEnvironment, ThePlatformsOwnOptionsArePassedOn)
{
    set("QT_QPA_PLATFORM", "offscreen:fontengine=freetype");
    std::string why;
    EXPECT_EQ(chooseQtPlatform(&why), std::optional<std::string>("offscreen:fontengine=freetype")) << why;
}

TEST_F(DisplayEnvironment, TheFirstReachableOfAListIsTaken)
{
    set("QT_QPA_PLATFORM", "xcb;offscreen");  // no DISPLAY: xcb cannot start
    std::string why;
    EXPECT_EQ(chooseQtPlatform(&why), std::optional<std::string>("offscreen")) << why;
}

TEST_F(DisplayEnvironment, FailuresSayWhy)
{
    struct Case {
        const char* what;
        const char* platform;  // QT_QPA_PLATFORM, nullptr unset
        const char* display;   // DISPLAY, nullptr unset
        const char* wayland;   // WAYLAND_DISPLAY, nullptr unset
        const char* reason;    // part of the reason
    };
    const Case cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, "DISPLAY is not set"},
        {"an X display nobody serves", nullptr, ":93", nullptr, "cannot open X display \":93\""},
        {"xcb asked for, no server", "xcb", ":93", nullptr, "cannot open X display \":93\""},
        {"a plug-in that does not exist", "nosuchplatform", nullptr, nullptr,
         "\"nosuchplatform\" is not installed"},
        {"a Wayland socket that is not there", nullptr, nullptr, "/nonexistent/wayland-9",
         "DISPLAY is not set"},
    };
    for (const Case& c : cases) {
        // SetUp clears the environment once for the whole table, so each row has to start from
        // unset again. Otherwise ":93" from the third row would still be in DISPLAY when the last
        // row expects "DISPLAY is not set".
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            unsetenv(name);
        if (c.platform)
            set("QT_QPA_PLATFORM", c.platform);
        if (c.display)
            set("DISPLAY", c.display);
        if (c.wayland)
            set("WAYLAND_DISPLAY", c.wayland);
        // Declared inside the loop so that a reason left by an earlier row cannot satisfy the
        // search below.
        std::string why;
        EXPECT_FALSE(chooseQtPlatform(&why).has_value()) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

TEST_F(DisplayEnvironment, AnXServerThatAnswersIsUsed)
{
    if (!testing_support::PrivateXServer::Installed())
        GTEST_SKIP() << "no Xvfb";
    // The server must outlive the call to chooseQtPlatform, so it is a local of the whole test.
    // QT_QPA_PLATFORM stays unset from SetUp, which means "xcb" has to come from the probe finding
    // this display and not from a request.
    testing_support::PrivateXServer server;
    ASSERT_FALSE(server.display().empty()) << server.problem();
    set("DISPLAY", server.display().c_str());
    std::string why;
    EXPECT_EQ(chooseQtPlatform(&why), std::optional<std::string>("xcb")) << why;
}
