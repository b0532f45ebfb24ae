#include "platform/dos/drives/path_watch.h"

#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace dos::drives {

namespace {

// Local file systems, changed only through this kernel, which notices
// every change. Network and user-space file systems are not among them.
bool NoticesEveryChange(int fd)
{
    constexpr long kLocal[] = {
        0xEF53,      // ext2, ext3, ext4
        0x58465342,  // xfs
        0x9123683E,  // btrfs
        0x01021994,  // tmpfs
        0xF2F52010,  // f2fs
    };
    struct statfs fs;
    if (fstatfs(fd, &fs) != 0)
        return false;
    for (long type : kLocal)
        if (static_cast<long>(fs.f_type) == type)
            return true;
    return false;
}

constexpr std::uint32_t kFileEvents = IN_MOVE_SELF | IN_DELETE_SELF | IN_ATTRIB;  // renamed, unlinked
constexpr std::uint32_t kFolderEvents =
    IN_MOVE_SELF | IN_DELETE_SELF | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_ONLYDIR;

// One notification instance for the whole process, never closed: closing
// one that has held watches waits for the kernel for milliseconds. Each
// watched file or folder has its count of changes seen, and the count of
// watches that share it.
class Notices {
public:
    static Notices& instance()
    {
        static Notices* notices = new Notices;  // used by threads still running at exit
        return *notices;
    }

    // The watch's descriptor, or -1.
    int add(const char* path, std::uint32_t events, std::uint64_t& changes)
    {
        std::lock_guard lock(mutex_);
        if (fd_ < 0)
            return -1;
        const int wd = inotify_add_watch(fd_, path, events);
        if (wd < 0)
            return -1;
        Entry& entry = entries_[wd];
        ++entry.users;
        changes = entry.changes;
        return wd;
    }

    void remove(int wd)
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(wd);
        if (it == entries_.end() || --it->second.users > 0)
            return;
        entries_.erase(it);
        inotify_rm_watch(fd_, wd);
    }

    // Reads what has come, and whether any of the places changed since
    // they were last seen (or the notices could not be read, or some were
    // lost); the places are then seen as they are now.
    bool changedSince(std::vector<WatchedPlace>& places, std::uint64_t& overflowsSeen)
    {
        std::lock_guard lock(mutex_);
        bool changed = !drainLocked() || overflows_ != overflowsSeen;
        overflowsSeen = overflows_;
        for (WatchedPlace& place : places) {
            auto it = entries_.find(place.wd);
            const std::uint64_t now = it == entries_.end() ? UINT64_MAX : it->second.changes;
            changed = changed || now != place.changes;
            place.changes = now;
        }
        return changed;
    }

    std::uint64_t overflows()
    {
        std::lock_guard lock(mutex_);
        return overflows_;
    }

private:
    struct Entry {
        std::uint64_t changes = 0;
        int users = 0;
    };

    Notices() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) { }

    bool drainLocked()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return errno == EAGAIN;
            if (n == 0)
                return false;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_Q_OVERFLOW)
                    ++overflows_;  // something was missed: every watch has changed
                else if (auto it = entries_.find(event->wd); it != entries_.end())
                    ++it->second.changes;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    std::mutex mutex_;
    const int fd_;
    std::map<int, Entry> entries_;
    std::uint64_t overflows_ = 0;
};

}  // namespace

PathWatch::~PathWatch()
{
    stop();
}

bool PathWatch::watch(const std::string& path, int fd)
{
    stop();
    if (!NoticesEveryChange(fd))
        return false;
    // A path through a symbolic link depends on folders off its way: such a
    // path is left to resolving it.
    std::error_code error;
    const std::filesystem::path spelled = std::filesystem::absolute(path, error).lexically_normal();
    std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
    if (error || !resolved || spelled != std::filesystem::path(resolved.get()))
        return false;
    Notices& notices = Notices::instance();
    overflows_ = notices.overflows();
    // The file, then every folder from its own up to the root.
    std::filesystem::path at = spelled;
    std::uint32_t events = kFileEvents;
    for (;;) {
        WatchedPlace w{-1, 0};
        w.wd = notices.add(at.c_str(), events, w.changes);
        if (w.wd < 0) {
            stop();
            return false;
        }
        watched_.push_back(w);
        if (at == at.root_path() || !at.has_parent_path())
            return true;
        at = at.parent_path();
        events = kFolderEvents;
    }
}

void PathWatch::stop()
{
    for (const WatchedPlace& w : watched_)
        Notices::instance().remove(w.wd);
    watched_.clear();
}

bool PathWatch::unchanged()
{
    return !watched_.empty() && !Notices::instance().changedSince(watched_, overflows_);
}

}  // namespace dos::drives
