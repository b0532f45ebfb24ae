// Whether Qt can start here is decided before Qt is asked, since it ends the
// process when it cannot.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/qt/display_probe.h"

using namespace pmqt;

namespace {

// Sets the display variables for one test and puts them back afterwards.
class DisplayEnvironment : public ::testing::Test {
protected:
    static constexpr const char* kNames[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                             "XDG_RUNTIME_DIR"};

    void SetUp() override
    {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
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
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            unsetenv(name);
        if (c.platform)
            set("QT_QPA_PLATFORM", c.platform);
        if (c.display)
            set("DISPLAY", c.display);
        if (c.wayland)
            set("WAYLAND_DISPLAY", c.wayland);
        std::string why;
        EXPECT_FALSE(chooseQtPlatform(&why).has_value()) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

namespace {

// An X server of our own for one test, if this machine has Xvfb.
class OwnXServer {
public:
    explicit OwnXServer(int display) : name_(":" + std::to_string(display))
    {
        const char* xvfb = "/usr/bin/Xvfb";
        if (access(xvfb, X_OK) != 0)
            return;
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
        if (std::filesystem::exists(socket))
            return;  // someone else's server
        char* argv[] = {const_cast<char*>(xvfb), name_.data(), const_cast<char*>("-nolisten"),
                        const_cast<char*>("tcp"), nullptr};
        if (posix_spawn(&pid_, xvfb, nullptr, nullptr, argv, environ) != 0)
            pid_ = 0;
        for (int i = 0; pid_ && i < 100 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        running_ = pid_ && std::filesystem::exists(socket);
    }
    ~OwnXServer()
    {
        if (pid_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool running() const { return running_; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    pid_t pid_ = 0;
    bool running_ = false;
};

}  // namespace

TEST_F(DisplayEnvironment, AnXServerThatAnswersIsUsed)
{
    OwnXServer server(87);
    if (!server.running())
        GTEST_SKIP() << "no Xvfb to start on " << server.name();
    set("DISPLAY", server.name().c_str());
    std::string why;
    EXPECT_EQ(chooseQtPlatform(&why), std::optional<std::string>("xcb")) << why;
}
