// flock() on a lock file beside the locked one. The lock file is removed by
// its holder on release; a taker checks after locking that the name still
// leads to the file it locked, so a removal racing with it is never missed.
#include "platform/base/instance_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/atomic_file.h"

namespace base {

namespace {

constexpr const char* LOCK_SUFFIX = ".lock";
constexpr mode_t LOCK_FILE_MODE = 0644;
constexpr int LOCK_ATTEMPTS = 8;

bool sameFile(int fd, const std::string& path)
{
    struct stat held { };
    struct stat named { };
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// Locks the file open at fd without waiting.
LockOutcome take(InstanceLock& lock, int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lock.fd = fd;
        return LockOutcome::Held;
    }
    lock.error = errno;
    ::close(fd);
    return lock.error == EWOULDBLOCK ? LockOutcome::HeldByOther : LockOutcome::Unavailable;
}

// A folder that cannot take the lock file: the target itself is locked, so
// that two instances on it still meet. Nothing is removed on release.
LockOutcome lockTarget(InstanceLock& lock, const std::string& target)
{
    const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        lock.error = errno;
        return LockOutcome::Unavailable;
    }
    lock.lockPath.clear();
    return take(lock, fd);
}

// Whether the file at name is there and locked by someone else: a shared
// lock cannot be had beside an exclusive one.
bool lockedByOther(const std::string& name, int noFollow)
{
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow);
    if (fd < 0) {
        return false;
    }
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // drops the shared lock, if it was had
    return held;
}

}  // namespace

InstanceLock::~InstanceLock()
{
    unlockInstance(*this);
}

std::string lockNameFor(const std::string& target)
{
    return target + LOCK_SUFFIX;
}

LockOutcome lockInstance(InstanceLock& lock, const std::string& path)
{
    unlockInstance(lock);
    lock.error = 0;
    const std::optional<std::string> target = resolveLinks(path);
    if (!target) {
        lock.error = errno;
        return LockOutcome::Unavailable;
    }
    const std::string name = lockNameFor(*target);
    for (int attempt = 0; attempt < LOCK_ATTEMPTS; ++attempt) {
        const int fd =
            ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, LOCK_FILE_MODE);
        if (fd < 0) {
            const int error = errno;
            if (error == EACCES || error == EPERM || error == EROFS) {
                return lockTarget(lock, *target);
            }
            lock.error = error;
            return LockOutcome::Unavailable;
        }
        const LockOutcome outcome = take(lock, fd);
        if (outcome != LockOutcome::Held) {
            return outcome;
        }
        // The holder before us may have removed the name between our open
        // and our lock; then what we hold is a file no one else will find.
        if (sameFile(lock.fd, name)) {
            lock.lockPath = name;
            return LockOutcome::Held;
        }
        ::close(lock.fd);
        lock.fd = -1;
    }
    lock.error = EAGAIN;
    return LockOutcome::Unavailable;
}

bool lockHeldByOther(const std::string& path)
{
    const std::optional<std::string> target = resolveLinks(path);
    if (!target) {
        return false;
    }
    // Either where lockInstance puts it: the lock file, or the target itself.
    return lockedByOther(lockNameFor(*target), O_NOFOLLOW) || lockedByOther(*target, 0);
}

void unlockInstance(InstanceLock& lock)
{
    if (lock.fd < 0) {
        return;
    }
    // Removed while still held, so that no taker can lock it in between.
    if (!lock.lockPath.empty()) {
        ::unlink(lock.lockPath.c_str());
    }
    ::close(lock.fd);
    lock.fd = -1;
    lock.lockPath.clear();
}

}  // namespace base
