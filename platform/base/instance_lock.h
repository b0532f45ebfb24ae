// One writer per file: an advisory lock that a process holds for as long as
// it may write the file, and that the system drops when the process ends,
// however it ends, so a crash never leaves it stale.
#pragma once

#include <string>

namespace base {

enum class LockOutcome {
    Held,         // this process holds the lock
    HeldByOther,  // another process holds it
    Unavailable,  // no lock can be taken here (see InstanceLock::error)
};

struct InstanceLock {
    int fd = -1;  // the locked file, open while held
    std::string
        lockPath;  // the lock file beside the target, removed on release; empty when the target itself is locked
    int error = 0;  // errno when Unavailable

    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();
};

// Takes the lock of the file at path (of a symbolic link's final target, so
// that two links to one file share it): "<target>.lock" beside the target,
// or, in a folder where that cannot be made, the target itself.
LockOutcome lockInstance(InstanceLock& lock, const std::string& path);

// Gives the lock up; its lock file goes.
void unlockInstance(InstanceLock& lock);

// Whether another process holds the lock of the file at path. Only looks:
// nothing is created and, once it returns, nothing is held.
bool lockHeldByOther(const std::string& path);

// The name of the lock file for target.
std::string lockNameFor(const std::string& target);

}  // namespace base
