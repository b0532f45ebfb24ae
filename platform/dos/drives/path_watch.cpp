#include "platform/dos/drives/path_watch.h"

#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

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

    // Watches `path` for the place, setting its descriptor (-1 when it
    // cannot be watched) and its count.
    void add(const char* path, std::uint32_t events, WatchedPlace& place)
    {
        std::lock_guard lock(mutex_);
        place.wd = fd_ < 0 ? -1 : inotify_add_watch(fd_, path, events);
        if (place.wd < 0)
            return;
        Entry& entry = entries_[place.wd];
        ++entry.users;
        if (!place.entry.empty())
            ++entry.named[place.entry].users;
        place.changes = countLocked(place);
    }

    void remove(const WatchedPlace& place)
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(place.wd);
        if (it == entries_.end())
            return;
        Entry& entry = it->second;
        if (auto named = entry.named.find(place.entry); named != entry.named.end() && --named->second.users == 0)
            entry.named.erase(named);
        if (--entry.users > 0)
            return;
        entries_.erase(it);
        inotify_rm_watch(fd_, place.wd);
    }

    // Without the lock: true when no notice waits to be read and none was
    // read since `drainsSeen`, so that no count can have moved since then.
    // Asked in that order: a read that took a notice before the kernel
    // answered was counted in drains_ before it began.
    bool quietSince(std::uint64_t drainsSeen) const
    {
        int waiting = 0;
        return ioctl(fd_, FIONREAD, &waiting) == 0 && waiting == 0 && drains_.load() == drainsSeen;
    }

    // Reads what has come, and whether any of the places changed since
    // they were last seen (or the notices could not be read, or some were
    // lost); the places are then seen as they are now.
    bool changedSince(std::vector<WatchedPlace>& places, std::uint64_t& overflowsSeen, std::uint64_t& drainsSeen)
    {
        std::lock_guard lock(mutex_);
        bool changed = !drainLocked() || overflows_ != overflowsSeen;
        overflowsSeen = overflows_;
        drainsSeen = drains_.load();
        for (WatchedPlace& place : places) {
            const std::uint64_t now = countLocked(place);
            changed = changed || now != place.changes;
            place.changes = now;
        }
        return changed;
    }

    // Reads what has come, and whether the places moved exactly as one
    // rename onto the file's name in its folder moves them: the folder's
    // count by one (the name's arrival), the folders above it not at all;
    // the file's own place (the file replaced) is not asked. The places are
    // then seen as they are now.
    bool onlyRenamedOnto(std::vector<WatchedPlace>& places, std::uint64_t& overflowsSeen,
                         std::uint64_t& drainsSeen)
    {
        std::lock_guard lock(mutex_);
        bool only = drainLocked() && overflows_ == overflowsSeen && places.size() >= 2;
        overflowsSeen = overflows_;
        drainsSeen = drains_.load();
        for (std::size_t i = 0; i < places.size(); ++i) {
            const std::uint64_t now = countLocked(places[i]);
            const std::uint64_t expected = i == 0 ? now : i == 1 ? places[i].changes + 1 : places[i].changes;
            only = only && now == expected;
            places[i].changes = now;
        }
        return only;
    }

    // What changedSince compares with, as it stands before a watch begins.
    void seen(std::uint64_t& overflowsSeen, std::uint64_t& drainsSeen)
    {
        std::lock_guard lock(mutex_);
        overflowsSeen = overflows_;
        drainsSeen = drains_.load();
    }

private:
    struct Named {
        std::uint64_t changes = 0;
        int users = 0;
    };
    // A watched file or folder. The changes to a folder's other entries
    // touch no watched path, so they are not counted.
    struct Entry {
        std::uint64_t changes = 0;  // to itself
        std::map<std::string, Named> named;
        int users = 0;
    };

    std::uint64_t countLocked(const WatchedPlace& place) const
    {
        auto it = entries_.find(place.wd);
        if (it == entries_.end())
            return UINT64_MAX;
        const Entry& entry = it->second;
        auto named = entry.named.find(place.entry);
        return entry.changes + (named == entry.named.end() ? 0 : named->second.changes);
    }

    void countLocked(const inotify_event& event)
    {
        auto it = entries_.find(event.wd);
        if (it == entries_.end())
            return;
        Entry& entry = it->second;
        if (event.len == 0) {
            ++entry.changes;
        } else if (auto named = entry.named.find(event.name); named != entry.named.end()) {
            ++named->second.changes;
        }
    }

    Notices() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) { }

    bool drainLocked()
    {
        // Asked first how much is waiting, which costs less than a read that
        // finds nothing (it joins no wait queue); the kernel answers under
        // the same lock a read takes, so a notice queued before the answer
        // is counted.
        int waiting = 0;
        if (ioctl(fd_, FIONREAD, &waiting) == 0 && waiting == 0)
            return true;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            ++drains_;  // before the read, for quietSince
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
                else
                    countLocked(*event);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    std::mutex mutex_;
    const int fd_;
    std::map<int, Entry> entries_;
    std::uint64_t overflows_ = 0;
    std::atomic<std::uint64_t> drains_{0};  // reads begun; changed only under the lock
};

}  // namespace

PathWatch::~PathWatch()
{
    stop();
}

bool PathWatch::watch(const std::string& path, int fd)
{
    std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
    return watch(path, resolved ? resolved.get() : "", fd);
}

bool PathWatch::watch(const std::string& path, const std::string& resolved, int fd)
{
    stop();
    if (!NoticesEveryChange(fd))
        return false;
    // A path through a symbolic link depends on folders off its way: such a
    // path is left to resolving it.
    std::error_code error;
    const std::filesystem::path spelled = std::filesystem::absolute(path, error).lexically_normal();
    if (error || resolved.empty() || spelled != std::filesystem::path(resolved))
        return false;
    Notices& notices = Notices::instance();
    notices.seen(overflows_, drains_);
    // The file, then every folder from its own up to the root, each with
    // the entry the path goes on through.
    file_ = spelled.string();
    std::filesystem::path at = spelled;
    std::string entry;
    std::uint32_t events = kFileEvents;
    for (;;) {
        WatchedPlace place{-1, entry, 0};
        notices.add(at.c_str(), events, place);
        if (place.wd < 0) {
            stop();
            return false;
        }
        watched_.push_back(std::move(place));
        if (at == at.root_path() || !at.has_parent_path())
            return true;
        entry = at.filename().string();
        at = at.parent_path();
        events = kFolderEvents;
    }
}

void PathWatch::stop()
{
    for (const WatchedPlace& place : watched_)
        Notices::instance().remove(place);
    watched_.clear();
    file_.clear();
}

bool PathWatch::followOwnRename(const std::string& renamedOnto)
{
    Notices& notices = Notices::instance();
    if (watched_.empty() || renamedOnto != file_ || !notices.onlyRenamedOnto(watched_, overflows_, drains_)) {
        stop();
        return false;
    }
    // The file replaced keeps no watch; the one now at the path gets its own.
    WatchedPlace& file = watched_.front();
    notices.remove(file);
    file = WatchedPlace{-1, "", 0};
    notices.add(file_.c_str(), kFileEvents, file);
    if (file.wd < 0) {
        watched_.erase(watched_.begin());
        stop();
        return false;
    }
    return true;
}

bool PathWatch::unchanged()
{
    if (watched_.empty())
        return false;
    Notices& notices = Notices::instance();
    return notices.quietSince(drains_) || !notices.changedSince(watched_, overflows_, drains_);
}

}  // namespace dos::drives
