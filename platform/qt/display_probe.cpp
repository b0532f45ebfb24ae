/*
 * Finds a Qt platform plug-in that can start, by looking for its file and then, for X11 and
 * Wayland, making a trial connection to the display. A non-empty QT_QPA_PLATFORM settles which
 * plug-ins are tried; otherwise Wayland comes before X11. The tests hand back a reason when they
 * fail, and these are joined into one message if no candidate is left.
 */
#include "platform/qt/display_probe.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <QLibraryInfo>

namespace pmqt {

namespace {

// An unset variable and an empty one both give "", so callers need just one test.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Empty parts are kept: "a::b" gives "a", "" and "b", and an empty text gives one empty part.
// Callers skip them.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        auto end = text.find(separator, start);
        // For the last part `end` is npos, and npos - start still exceeds what is left, so substr
        // takes the rest.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// QT_QPA_PLATFORM_PLUGIN_PATH names the plug-in directory itself; the other two are plug-in roots
// and get "platforms" appended.
std::vector<std::filesystem::path> pluginDirectories()
{
    std::vector<std::filesystem::path> dirs;
    if (auto own = environment("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.empty())
        dirs.emplace_back(own);
    for (const std::string& dir : split(environment("QT_PLUGIN_PATH"), ':'))
        if (!dir.empty())
            dirs.push_back(std::filesystem::path(dir) / "platforms");
    dirs.push_back(std::filesystem::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) /
                   "platforms");
    return dirs;
}

// Wayland's plug-ins are files named after the shell integration, not "wayland".
bool hasPlugin(const std::string& name)
{
    const bool wayland = name.rfind("wayland", 0) == 0;
    // "xcb" must match libqxcb.so exactly, while for Wayland a name that begins with libqwayland
    // is enough.
    const std::string prefix = wayland ? "libqwayland" : "libq" + name + ".so";
    for (const auto& dir : pluginDirectories()) {
        std::error_code error;
        // With the error code, a directory that can't be opened yields an empty range instead of
        // an exception, and the search moves on.
        for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
            std::string file = entry.path().filename().string();
            if (wayland ? file.rfind(prefix, 0) == 0 : file == prefix)
                return true;
        }
    }
    return false;
}

// libxcb is opened at run time: where it is missing, so is X11 for Qt.
bool x11Accepts(const std::string& display, std::string* whyNot)
{
    void* library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        *whyNot = "cannot open X display \"" + display + "\": libxcb is not installed";
        return false;
    }
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(library, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect"));
    bool accepted = false;
    if (connect && hasError && disconnect) {
        void* connection = connect(display.c_str(), nullptr);
        // xcb_connect returns an object even when the connection failed, so the error state has to
        // be asked for, and the object released in either case.
        accepted = connection && hasError(connection) == 0;
        if (connection)
            disconnect(connection);
    }
    // The three function pointers point into the library, so it is closed after the last call
    // through them.
    dlclose(library);
    if (!accepted)
        *whyNot = "cannot open X display \"" + display + "\"";
    return accepted;
}

bool waylandAnswers(const std::string& display, std::string* whyNot)
{
    std::filesystem::path socketPath(display);
    // An absolute display name is the socket path itself; "wayland-0" with
    // XDG_RUNTIME_DIR=/run/user/1000 becomes /run/user/1000/wayland-0.
    if (socketPath.is_relative())
        socketPath = std::filesystem::path(environment("XDG_RUNTIME_DIR")) / socketPath;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketPath.string();
    bool answered = false;
    // Strictly less, because the terminating null copied below needs a byte too. A longer path
    // counts as no answer.
    if (path.size() < sizeof(address.sun_path)) {
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0) {
            // A socket file left behind without a listener refuses the connection, so this tells
            // more than the file's existence would.
            answered = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
            close(fd);
        }
    }
    if (!answered)
        *whyNot = "cannot reach the Wayland display \"" + display + "\"";
    return answered;
}

// Whether the plug-in `name` can start here.
bool reachable(const std::string& name, std::string* whyNot)
{
    if (!hasPlugin(name)) {
        *whyNot = "the Qt platform plug-in \"" + name + "\" is not installed";
        return false;
    }
    if (name == "xcb") {
        std::string display = environment("DISPLAY");
        if (display.empty()) {
            *whyNot = "no X display: DISPLAY is not set";
            return false;
        }
        return x11Accepts(display, whyNot);
    }
    if (name.rfind("wayland", 0) == 0) {
        std::string display = environment("WAYLAND_DISPLAY");
        // The default name matters when QT_QPA_PLATFORM asks for Wayland; chooseQtPlatform's own
        // attempt requires WAYLAND_DISPLAY to be set.
        return waylandAnswers(display.empty() ? "wayland-0" : display, whyNot);
    }
    return true;  // offscreen, minimal, vnc ...: nothing to connect to
}

std::optional<std::string> chooseFromEnvironment(const std::string& setting, std::string* whyNot)
{
    std::string reasons;
    for (const std::string& entry : split(setting, ';')) {
        // Options after the colon are cut off for the test alone: "xcb:opt" is tested as "xcb" but
        // returned whole.
        std::string name = entry.substr(0, entry.find(':'));
        std::string why;
        if (!name.empty() && reachable(name, &why))
            return entry;
        if (!why.empty())
            reasons += (reasons.empty() ? "" : "; ") + why;
    }
    *whyNot = "QT_QPA_PLATFORM=" + setting + ": " + (reasons.empty() ? "no plug-in named" : reasons);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> chooseQtPlatform(std::string* whyNot)
{
    // Stands in for a null whyNot, so the code below can write a reason without checking.
    std::string ignored;
    if (!whyNot)
        whyNot = &ignored;
    // A setting that fails is final: there is no fallback to the automatic choice below.
    if (auto setting = environment("QT_QPA_PLATFORM"); !setting.empty())
        return chooseFromEnvironment(setting, whyNot);

    // Stays empty when WAYLAND_DISPLAY is unset, and the message then speaks of X11 alone.
    std::string waylandWhy;
    if (!environment("WAYLAND_DISPLAY").empty() && reachable("wayland", &waylandWhy))
        return "wayland";
    std::string x11Why;
    if (reachable("xcb", &x11Why))
        return "xcb";
    *whyNot = waylandWhy.empty() ? x11Why : waylandWhy + "; " + x11Why;
    return std::nullopt;
}

}  // namespace pmqt
