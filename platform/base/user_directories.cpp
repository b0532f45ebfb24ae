/*
 * Works out the user's directories in steps: programDirectory adds the program's folder to
 * xdgBaseDirectory, which falls back on homeDirectory when its variable is of no use. An empty
 * string means "no directory" and is passed up unchanged, never joined to a path. Nothing here
 * creates a directory or checks that one exists.
 */
#include "platform/base/user_directories.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* programFolderName = "brinekeg";

struct XdgBaseRule {
    XdgBase base;
    const char* variable;
    const char* underHome;
};

constexpr XdgBaseRule xdgBaseRules[] = {
    {XdgBase::Config, "XDG_CONFIG_HOME", ".config"},
    {XdgBase::Data, "XDG_DATA_HOME", ".local/share"},
    {XdgBase::State, "XDG_STATE_HOME", ".local/state"},
};

// Null and "" both fail, so an unset and an empty variable are treated alike.
bool isAbsolute(const char* path)
{
    return path && path[0] == '/';
}

const XdgBaseRule& ruleOf(XdgBase base)
{
    for (const XdgBaseRule& rule : xdgBaseRules) {
        if (rule.base == base) {
            return rule;
        }
    }
    return xdgBaseRules[0];
}

}  // namespace

std::string homeDirectory()
{
    if (const char* home = std::getenv("HOME"); isAbsolute(home)) {
        return home;
    }
    struct passwd entry { };
    struct passwd* found = nullptr;
    char buffer[4096];
    // A user without an entry gives a result of 0 with found null, so both are tested. pw_dir
    // points into buffer and is copied into the returned string before buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        isAbsolute(found->pw_dir)) {
        return found->pw_dir;
    }
    return {};
}

std::string xdgBaseDirectory(XdgBase base)
{
    const XdgBaseRule& rule = ruleOf(base);
    if (const char* value = std::getenv(rule.variable); isAbsolute(value)) {
        return value;
    }
    const std::string home = homeDirectory();
    return home.empty() ? std::string() : home + '/' + rule.underHome;
}

std::string programDirectory(XdgBase base)
{
    const std::string directory = xdgBaseDirectory(base);
    return directory.empty() ? std::string() : directory + '/' + programFolderName;
}

}  // namespace platform
