/*
 * Makes files whose names carry the id of the process that made them, and deletes those whose
 * process has gone. The two halves share no state, only the shape of the name: what
 * CreateTemporary() prints after the stem is what MakerOf() takes apart, so the two must change
 * together.
 */
#include "platform/dos/drives/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

namespace dos::drives {

namespace {

// "<stem>1234-0123456789abcdef" -> 1234.
std::optional<pid_t> MakerOf(std::string_view name, std::string_view stem)
{
    if (!name.starts_with(stem))
        return std::nullopt;
    name.remove_prefix(stem.size());
    const std::size_t dash = name.find('-');
    // After the stem, "12-0123456789abcdef" has 19 characters with the dash at 2, and 19 - 2 - 1 =
    // 16 passes. Only the length of the tail is checked, not its digits.
    if (dash == 0 || dash == std::string_view::npos || name.size() - dash - 1 != 16)
        return std::nullopt;
    long pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    // Parsing must end exactly at the dash, so "12x-" is refused. Zero and negative ids are
    // refused because kill() takes them for process groups.
    if (error != std::errc{} || end != name.data() + dash || pid <= 0)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

bool Runs(pid_t pid)
{
    // Signal 0 only probes. EPERM means the process exists under another user, so only ESRCH
    // counts as gone.
    return kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

int CreateTemporary(const std::string& folder, const std::string& stem, mode_t mode, std::string& name)
{
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::uint64_t random = 0;
        if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return -1;
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, "%ld-%016llx", static_cast<long>(getpid()),
                      static_cast<unsigned long long>(random));
        name = folder + "/" + stem + suffix;
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Only a name already taken is worth another random number; any other error goes to the
        // caller with errno as open() left it.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

int RemoveLeftoverTemporaries(const std::string& folder, const std::string& stem)
{
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::optional<pid_t> maker = MakerOf(entry->d_name, stem);
        if (!maker || *maker == getpid() || Runs(*maker))
            continue;
        struct stat st;
        if (fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    closedir(dir);  // closes dirFd too
    return removed;
}

}  // namespace dos::drives
