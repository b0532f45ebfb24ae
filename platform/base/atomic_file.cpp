// Crash-safe replacement (a new file beside the old one, fsync, rename, fsync
// of the folder), with rewriting in place as the last resort of a folder that
// cannot take a new file.
#include "platform/base/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <vector>

namespace base {

namespace {

constexpr std::size_t WRITE_BUFFER_SIZE = 64 * 1024;
constexpr int MOST_LINKS_FOLLOWED = 40;  // as the kernel's own limit
constexpr const char* TEMPORARY_SUFFIX = ".new";

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) { }
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

int OpenFile(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

int SyncDirectory(const char* directory)
{
    FileDescriptor fd(::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 ? ::fsync(fd.get()) : -1;
}

std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool fail(ReplacementFile& r, const char* step, int error)
{
    r.failedStep = step;
    r.error = error;
    return false;
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void closeTarget(ReplacementFile& r)
{
    if (r.targetFd >= 0) {
        ::close(r.targetFd);
        r.targetFd = -1;
    }
}

void closeAndRemove(ReplacementFile& r)
{
    if (r.file) {
        std::fclose(r.file);
        r.file = nullptr;
    }
    r.buffer.reset();  // only once the file that used it is closed
    std::free(r.collected);
    r.collected = nullptr;
    r.collectedSize = 0;
    closeTarget(r);
    if (!r.temporary.empty()) {
        ::unlink(r.temporary.c_str());
        r.temporary.clear();
    }
}

bool isPermissionError(int error)
{
    return error == EACCES || error == EPERM;
}

// The new file under its fixed name. What a crash left there is removed
// first: it is ours, and O_EXCL then never writes through anything planted
// under that name.
int createTemporary(ReplacementFile& r, mode_t newFileMode)
{
    r.temporary = temporaryNameFor(r.target);
    struct stat left { };
    if (::lstat(r.temporary.c_str(), &left) == 0 && !S_ISDIR(left.st_mode)) {
        ::unlink(r.temporary.c_str());
    }
    // An old file's content is private until its permissions are given.
    const mode_t mode = r.keepMode ? 0600 : newFileMode;
    const int fd = replacementCalls.open(r.temporary.c_str(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        r.temporary.clear();
    }
    return fd;
}

bool streamTo(ReplacementFile& r, int fd)
{
    r.file = ::fdopen(fd, "wb");
    if (!r.file) {
        const int error = errno;
        ::close(fd);
        closeAndRemove(r);
        return fail(r, "opening the new file", error);
    }
    // The buffer is given, not only its size: for a null buffer the C
    // library keeps its own size (the file system's block, often 4 KiB)
    // and the save would take thousands of write calls.
    r.buffer.reset(new (std::nothrow) char[WRITE_BUFFER_SIZE]);
    if (r.buffer) {
        std::setvbuf(r.file, r.buffer.get(), _IOFBF, WRITE_BUFFER_SIZE);
    }
    // Only the writing thread ever sees this file: no lock per write.
    __fsetlocking(r.file, FSETLOCKING_BYCALLER);
    return true;
}

// In place the content is gathered in memory first, so that a save given up
// before its commit never touches the old file.
bool collectInMemory(ReplacementFile& r)
{
    r.way = ReplacementWay::InPlace;
    r.file = ::open_memstream(&r.collected, &r.collectedSize);
    if (!r.file) {
        const int error = errno;
        closeAndRemove(r);
        return fail(r, "gathering the new content", error);
    }
    return true;
}

bool commitByRename(ReplacementFile& r)
{
    const int fd = fileno(r.file);
    bool onDisk = replacementCalls.fflush(r.file) == 0 && !std::ferror(r.file);
    const char* step = "writing the new file";
    if (onDisk) {
        step = "flushing the new file to disk";
        onDisk = replacementCalls.fsync(fd) == 0;
    }
    if (onDisk && r.keepMode) {
        step = "giving the new file the old one's permissions";
        onDisk = replacementCalls.fchmod(fd, r.mode) == 0;
    }
    int error = onDisk ? 0 : errno;
    std::FILE* file = r.file;
    r.file = nullptr;
    // A late write error can still surface when the file is closed.
    if (replacementCalls.fclose(file) != 0 && onDisk) {
        onDisk = false;
        error = errno;
        step = "closing the new file";
    }
    if (onDisk && replacementCalls.rename(r.temporary.c_str(), r.target.c_str()) != 0) {
        onDisk = false;
        error = errno;
        step = "putting the new file in place";
    }
    if (!onDisk) {
        closeAndRemove(r);
        return fail(r, step, error);
    }
    r.temporary.clear();
    // Only once the folder is on disk does the new name survive a crash.
    if (replacementCalls.syncDirectory(directoryOf(r.target).c_str()) != 0) {
        return fail(r, "flushing the folder to disk", errno);
    }
    return true;
}

bool commitInPlace(ReplacementFile& r)
{
    std::FILE* stream = r.file;
    r.file = nullptr;
    const bool gathered = std::fflush(stream) == 0 && !std::ferror(stream);
    std::fclose(stream);  // collected and collectedSize now hold the whole content
    if (!gathered) {
        closeAndRemove(r);
        return fail(r, "gathering the new content", ENOMEM);
    }
    const off_t size = static_cast<off_t>(r.collectedSize);
    // Room is claimed before the first byte is overwritten, so that a full
    // disk leaves the old content whole. Not every file system can.
    if (size > r.oldSize) {
        const int reserved = ::posix_fallocate(r.targetFd, 0, size);
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
            closeAndRemove(r);
            return fail(r, "making room for the new content", reserved);
        }
    }
    const char* step = "writing the file in place";
    bool done = ::lseek(r.targetFd, 0, SEEK_SET) == 0 && writeAll(r.targetFd, r.collected, r.collectedSize);
    if (done) {
        step = "cutting the file to its new length";
        done = ::ftruncate(r.targetFd, size) == 0;
    }
    if (done) {
        step = "flushing the file to disk";
        done = replacementCalls.fsync(r.targetFd) == 0;
    }
    int error = done ? 0 : errno;
    if (::close(r.targetFd) != 0 && done) {
        done = false;
        error = errno;
        step = "closing the file";
    }
    r.targetFd = -1;
    closeAndRemove(r);
    return done ? true : fail(r, step, error);
}

}  // namespace

const ReplacementCalls systemReplacementCalls = {
    OpenFile, std::fflush, ::fsync, ::fchmod, std::fclose, std::rename, SyncDirectory,
};
ReplacementCalls replacementCalls = systemReplacementCalls;

ReplacementFile::~ReplacementFile()
{
    closeAndRemove(*this);
}

std::string temporaryNameFor(const std::string& target)
{
    return target + TEMPORARY_SUFFIX;
}

std::optional<std::string> resolveLinks(const std::string& path)
{
    std::string at = path;
    for (int followed = 0; followed < MOST_LINKS_FOLLOWED; ++followed) {
        struct stat info { };
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return at;  // the end of the chain, there or not
        }
        std::vector<char> link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
        const ssize_t length = ::readlink(at.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) >= link.size()) {
            return at;  // changed under us: the link itself is what we have
        }
        const std::string next(link.data(), static_cast<std::size_t>(length));
        at = next.front() == '/' || at.find('/') == std::string::npos ? next : directoryOf(at) + '/' + next;
    }
    errno = ELOOP;
    return std::nullopt;
}

bool openReplacement(ReplacementFile& r, const std::string& path, mode_t newFileMode)
{
    closeAndRemove(r);
    r.way = ReplacementWay::Rename;
    r.error = 0;
    r.failedStep = "";
    std::optional<std::string> target = resolveLinks(path);
    if (!target) {
        return fail(r, "following the symbolic links", ELOOP);
    }
    r.target = *target;

    struct stat old { };
    r.keepMode = ::stat(r.target.c_str(), &old) == 0;
    if (!r.keepMode && errno != ENOENT) {
        return fail(r, "looking at the file", errno);
    }
    if (r.keepMode) {
        // Renaming over a device, a pipe or a folder would replace the thing
        // itself, not a file's content.
        if (!S_ISREG(old.st_mode)) {
            return fail(r, "looking at the file (it is no plain file)", EINVAL);
        }
        // The file's own permission decides, not only the folder's: a file
        // the user could not write in place is not replaced either.
        r.targetFd = ::open(r.target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (r.targetFd < 0) {
            return fail(r, "opening the file for writing", errno);
        }
        r.mode = old.st_mode & 07777;
        r.oldSize = old.st_size;
    }

    const int fd = createTemporary(r, newFileMode);
    if (fd < 0) {
        const int error = errno;
        if (r.keepMode && isPermissionError(error)) {
            return collectInMemory(r);
        }
        closeAndRemove(r);
        return fail(r, "creating the new file beside it", error);
    }
    closeTarget(r);
    return streamTo(r, fd);
}

bool commitReplacement(ReplacementFile& r)
{
    if (!r.file) {
        return fail(r, "writing", EBADF);
    }
    return r.way == ReplacementWay::InPlace ? commitInPlace(r) : commitByRename(r);
}

void abandonReplacement(ReplacementFile& r)
{
    closeAndRemove(r);
}

bool replaceFileAtomically(const std::string& path, std::string_view content, mode_t newFileMode)
{
    ReplacementFile r;
    if (!openReplacement(r, path, newFileMode)) {
        return false;
    }
    if (!content.empty() && std::fwrite(content.data(), 1, content.size(), r.file) != content.size()) {
        abandonReplacement(r);
        return false;
    }
    return commitReplacement(r);
}

bool makeDirectories(const std::string& path, unsigned mode)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode);
    }
    const std::string parent = directoryOf(path);
    if (parent != path && !makeDirectories(parent, mode)) {
        return false;
    }
    return ::mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

}  // namespace base
