#include "catalog/replacement_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t WRITE_BUFFER_SIZE = 64 * 1024;
constexpr int NAME_ATTEMPTS = 100;

int OpenFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int SyncDirectory(const char* directory)
{
    const int fd = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    const int synced = ::fsync(fd);
    ::close(fd);
    return synced;
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A symbolic link stays a link: the file it points to is the one replaced.
std::string TargetOf(PCSZ path)
{
    struct stat info {};
    if (::lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path, resolved)) {
            return resolved;
        }
    }
    return path;
}

// The new file gets a name of its own beside the target; O_EXCL never
// reuses a file that is already there.
int CreateBeside(ReplacementFile& r)
{
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        r.temporary = r.target + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        // 0666 lets the umask decide for a file that has no predecessor.
        const int fd = replacementCalls.open(r.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

void CloseAndRemove(ReplacementFile& r)
{
    if (r.file) {
        std::fclose(r.file);
        r.file = nullptr;
    }
    if (!r.temporary.empty()) {
        ::unlink(r.temporary.c_str());
        r.temporary.clear();
    }
}

}  // namespace

const ReplacementCalls systemReplacementCalls = {
    OpenFile, std::fflush, ::fsync, ::fchmod, std::fclose, std::rename, SyncDirectory,
};
ReplacementCalls replacementCalls = systemReplacementCalls;

ReplacementFile::~ReplacementFile()
{
    CloseAndRemove(*this);
}

BOOL OpenReplacement(ReplacementFile& r, PCSZ path)
{
    CloseAndRemove(r);
    r.target = TargetOf(path);
    struct stat old {};
    r.keepMode = ::stat(r.target.c_str(), &old) == 0;
    // Renaming over a device, a pipe or a directory would replace the thing
    // itself, not a file's content.
    if (r.keepMode && !S_ISREG(old.st_mode)) {
        return FALSE;
    }
    r.mode = r.keepMode ? (old.st_mode & 07777) : 0;

    const int fd = CreateBeside(r);
    if (fd < 0) {
        r.temporary.clear();
        return FALSE;
    }
    r.file = ::fdopen(fd, "wb");
    if (!r.file) {
        ::close(fd);
        CloseAndRemove(r);
        return FALSE;
    }
    std::setvbuf(r.file, nullptr, _IOFBF, WRITE_BUFFER_SIZE);
    // Only the saving thread ever sees this file: no lock per write.
    __fsetlocking(r.file, FSETLOCKING_BYCALLER);
    return TRUE;
}

BOOL CommitReplacement(ReplacementFile& r)
{
    if (!r.file) {
        return FALSE;
    }
    const int fd = fileno(r.file);
    const bool onDisk = replacementCalls.fflush(r.file) == 0 && !std::ferror(r.file) &&
                        replacementCalls.fsync(fd) == 0 &&
                        (!r.keepMode || replacementCalls.fchmod(fd, r.mode) == 0);
    std::FILE* file = r.file;
    r.file = nullptr;
    // A late write error can still surface when the file is closed.
    const bool closed = replacementCalls.fclose(file) == 0;
    if (!onDisk || !closed || replacementCalls.rename(r.temporary.c_str(), r.target.c_str()) != 0) {
        CloseAndRemove(r);
        return FALSE;
    }
    r.temporary.clear();
    // Only once the directory is on disk does the new name survive a crash.
    return replacementCalls.syncDirectory(DirectoryOf(r.target).c_str()) == 0;
}

void AbandonReplacement(ReplacementFile& r)
{
    CloseAndRemove(r);
}
