// The user profile: one file per user under the XDG config directory,
// $XDG_CONFIG_HOME/brinekeg/user-profile (default ~/.config). Every write
// reads the file, changes one key and replaces the whole file atomically, so
// the file on disk is always either the old or the new one.
#include "platform/pm/profile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/atomic_file.h"
#include "platform/base/user_directories.h"
#include "platform/base/whole_file.h"
#include "platform/pm/profile_store.h"

namespace {

constexpr const char* profileFileName = "user-profile";
constexpr const char* lockFileName = "user-profile.lock";
constexpr unsigned profileFileMode = 0600;
constexpr unsigned profileDirectoryMode = 0700;

std::string profileDirectory()
{
    return platform::programDirectory(platform::XdgBase::Config);
}

// The profile is read key by key: what is wrong with it is said once, not
// once per key, until it changes.
void reportUnusableProfile(const std::string& path, base::FileReadProblem problem, int error)
{
    static std::mutex mutex;
    static std::string lastSaid;
    const std::string line = "brinekeg: the user profile " + path + ' ' +
                             base::describeReadProblem(problem, error) +
                             "; the settings are neither read nor saved\n";
    std::lock_guard<std::mutex> guard(mutex);
    if (line == lastSaid) {
        return;
    }
    lastSaid = line;
    std::fputs(line.c_str(), stderr);
}

// The stored entries; nullopt when something is there but cannot be read as
// a profile (a write must then not replace it with an empty profile).
std::optional<pm::ProfileEntries> loadEntries(const std::string& path)
{
    base::FileReadProblem problem = base::FileReadProblem::None;
    std::optional<std::string> text = base::readWholeFile(path, pm::maxProfileFileBytes, &problem);
    if (!text) {
        if (problem == base::FileReadProblem::Missing) {
            return pm::ProfileEntries{};
        }
        reportUnusableProfile(path, problem, errno);
        return std::nullopt;
    }
    return pm::parseProfile(*text);
}

// Serialises writers: a mutex within the process and an advisory lock on a
// lock file between processes, so that two writers never lose each other's keys.
class ProfileWriteLock {
public:
    explicit ProfileWriteLock(const std::string& directory)
        : guard_(mutex()), fd_(::open((directory + '/' + lockFileName).c_str(),
                                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, profileFileMode))
    {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_EX);
        }
    }
    ~ProfileWriteLock()
    {
        if (fd_ >= 0) {
            ::close(fd_);  // releases the lock
        }
    }
    ProfileWriteLock(const ProfileWriteLock&) = delete;
    ProfileWriteLock& operator=(const ProfileWriteLock&) = delete;

private:
    static std::mutex& mutex()
    {
        static std::mutex instance;
        return instance;
    }
    std::lock_guard<std::mutex> guard_;
    int fd_;
};

bool validName(PCSZ name)
{
    return name && name[0] != '\0' && std::strlen(name) <= pm::maxProfileNameBytes;
}

// The stored value of app/key, if it is there and readable.
std::optional<std::string> storedValue(HINI hini, PCSZ app, PCSZ key)
{
    if (hini != HINI_USERPROFILE || !validName(app) || !validName(key)) {
        return std::nullopt;
    }
    const std::string directory = profileDirectory();
    if (directory.empty()) {
        return std::nullopt;
    }
    std::optional<pm::ProfileEntries> entries = loadEntries(directory + '/' + profileFileName);
    if (!entries) {
        return std::nullopt;
    }
    auto it = entries->find({app, key});
    if (it == entries->end()) {
        return std::nullopt;
    }
    return std::move(it->second);
}

// Removes every key of app.
void eraseApplication(pm::ProfileEntries& entries, const std::string& app)
{
    auto it = entries.lower_bound({app, std::string()});
    while (it != entries.end() && it->first.first == app) {
        it = entries.erase(it);
    }
}

}  // namespace

BOOL PrfQueryProfileData(HINI hini, PCSZ app, PCSZ key, void* buffer, ULONG* size)
{
    if (!size) {
        return FALSE;
    }
    std::optional<std::string> value = storedValue(hini, app, key);
    // A value larger than the buffer is not read at all, so the caller's
    // buffer still holds its default.
    if (!value || value->size() > *size || (!buffer && !value->empty())) {
        return FALSE;
    }
    if (!value->empty()) {
        std::memcpy(buffer, value->data(), value->size());
    }
    *size = static_cast<ULONG>(value->size());
    return TRUE;
}

BOOL PrfQueryProfileSize(HINI hini, PCSZ app, PCSZ key, ULONG* size)
{
    if (!size) {
        return FALSE;
    }
    std::optional<std::string> value = storedValue(hini, app, key);
    if (!value) {
        return FALSE;
    }
    *size = static_cast<ULONG>(value->size());
    return TRUE;
}

// A null key with a null buffer deletes the whole application.
BOOL PrfWriteProfileData(HINI hini, PCSZ app, PCSZ key, const void* buffer, ULONG size)
{
    const bool deleteApplication = !key && !buffer;
    if (hini != HINI_USERPROFILE || !validName(app) || (!deleteApplication && !validName(key)) ||
        size > pm::maxProfileValueBytes) {
        return FALSE;
    }
    const std::string directory = profileDirectory();
    if (directory.empty() || !base::makeDirectories(directory, profileDirectoryMode)) {
        return FALSE;
    }
    const std::string path = directory + '/' + profileFileName;
    ProfileWriteLock lock(directory);
    std::optional<pm::ProfileEntries> entries = loadEntries(path);
    if (!entries) {
        return FALSE;
    }
    if (deleteApplication) {
        eraseApplication(*entries, app);
    } else if (!buffer) {
        entries->erase({app, key});
    } else {
        (*entries)[{app, key}] = std::string(static_cast<const char*>(buffer), size);
    }
    return base::replaceFileAtomically(path, pm::formatProfile(*entries), profileFileMode) ? TRUE : FALSE;
}
