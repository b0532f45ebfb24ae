// Whether anything that decides what a path names may have changed: the
// file's own name and the entries of the folders on the way to it. A cheap
// question to ask after every write, where resolving the path again costs
// about as much as the write; when the answer is "maybe", the caller
// resolves the path to be sure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dos::drives {

// One watched file or folder of a path, with its count of changes as last
// seen: of the file, or of the folder itself and its entry named `entry`,
// the next step of the path.
struct WatchedPlace {
    int wd;
    std::string entry;  // empty for the file
    std::uint64_t changes;
};

class PathWatch {
public:
    PathWatch() = default;
    ~PathWatch();
    PathWatch(const PathWatch&) = delete;
    PathWatch& operator=(const PathWatch&) = delete;

    // Watches `path`, the file open on `fd`. False (and no watch) where the
    // kernel's notices cannot be trusted to see every change: a file system
    // another machine may change, a path through a symbolic link, or no
    // watch to be had.
    bool watch(const std::string& path, int fd);
    // The same, with `resolved`, what realpath() made of `path` just before
    // (empty when it could not be resolved).
    bool watch(const std::string& path, const std::string& resolved, int fd);
    void stop();
    bool watching() const { return !watched_.empty(); }

    // True only when watching and nothing has happened to the path since
    // the watch began or the last call.
    bool unchanged();

    // After the caller renamed a file of its own, from the same folder, onto
    // `renamedOnto`: true when that is the watched path and the rename is
    // all that happened to it since the last look (`unchanged`, or the
    // watch's beginning), with the file's own watch moved to the file now
    // at the path and the folders' watches kept. False, and no watch,
    // otherwise. Either way the caller then resolves the path, as after
    // `watch`.
    bool followOwnRename(const std::string& renamedOnto);

private:
    std::vector<WatchedPlace> watched_;
    std::string file_;             // the file's path as watched, while there is a watch
    std::uint64_t overflows_ = 0;  // as last seen
    std::uint64_t drains_ = 0;     // the notices' reads, as last seen
};

}  // namespace dos::drives
