#include "platform/dos/drives/image_file_drive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/dos/drives/boot_sector.h"
#include "platform/dos/drives/file_io.h"
#include "platform/dos/drives/linux_errors.h"
#include "platform/dos/drives/standard_formats.h"
#include "platform/dos/drives/temporary_files.h"

namespace dos::drives {

namespace {

constexpr std::size_t BootSectorBytes = 512;
// A new file beside "a.img" is ".a.img.new-<pid>-<random>".
constexpr const char* NewFileInfix = ".new-";

bool nobodyMayWrite(const struct stat& st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// The largest diskette there is. A boot sector may describe a disk up to this
// size whatever the file holds (a shorter file is a damaged disk: its missing
// tracks fail to read); a larger one only when the file is that large.
std::uint64_t LargestDisketteBytes()
{
    std::uint64_t largest = 0;
    for (const StandardFormat& f : standardFormats())
        largest = std::max<std::uint64_t>(largest, std::uint64_t{f.kilobytes} * 1024);
    return largest;
}

// Opened without waiting: a name that turns out to be a pipe or a device
// must not hold the worker in open() for good.
int OpenWithoutBlocking(const std::string& path, int access)
{
    const int fd = ::open(path.c_str(), access | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fd;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = ENXIO;  // not a disk image: an empty drive
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// The new file's room taken before its first track, where the file system
// can, so that a full one fails the write at once.
bool ReserveRoom(int fd, std::uint64_t bytes)
{
    if (bytes == 0 || fallocate(fd, 0, 0, static_cast<off_t>(bytes)) == 0)
        return true;
    return errno == EOPNOTSUPP || errno == ENOSYS;
}

std::optional<ImageFileDrive::FileIdentity> IdentityAt(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return ImageFileDrive::FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// What realpath() makes of `path`; empty, with errno set, when it cannot.
std::string Resolved(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return {};
    std::string resolved = real;
    std::free(real);
    return resolved;
}

bool SameFile(const std::optional<ImageFileDrive::FileIdentity>& a,
              const std::optional<ImageFileDrive::FileIdentity>& b)
{
    return a && b && a->device == b->device && a->inode == b->inode && a->size == b->size &&
           a->modified.tv_sec == b->modified.tv_sec && a->modified.tv_nsec == b->modified.tv_nsec;
}

}  // namespace

ImageFileDrive::ImageFileDrive(std::string path, Access access) : path_(std::move(path)), access_(access)
{
}

ImageFileDrive::~ImageFileDrive()
{
    if (fd_ >= 0)
        close();
}

APIRET ImageFileDrive::open()
{
    if (fd_ >= 0)
        return ERROR_DEVICE_IN_USE;
    struct stat st;
    if (stat(path_.c_str(), &st) != 0)
        return resultFromErrno(errno, DiskOperation::Open);
    if (!S_ISREG(st.st_mode))
        return ERROR_NOT_READY;
    writeProtected_ = access_ == Access::WriteProtected || nobodyMayWrite(st);
    int fd = -1;
    if (!writeProtected_) {
        fd = OpenWithoutBlocking(path_, O_RDWR);
        if (fd < 0 && (errno == EROFS || errno == EACCES))
            writeProtected_ = true;
        else if (fd < 0)
            return resultFromErrno(errno, DiskOperation::Open);
    }
    if (fd < 0)
        fd = OpenWithoutBlocking(path_, O_RDONLY);
    if (fd < 0)
        return resultFromErrno(errno, DiskOperation::Open);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::close(fd);
        return resultFromErrno(error, DiskOperation::Open);
    }
    struct stat opened;
    if (fstat(fd, &opened) != 0) {
        int error = errno;
        ::close(fd);
        return resultFromErrno(error, DiskOperation::Open);
    }
    fd_ = fd;
    device_ = opened.st_dev;
    inode_ = opened.st_ino;
    watchPath();
    if (!writeProtected_)
        removeLeftoverNewFiles();
    written_ = false;
    geometry_.reset();
    return NO_ERROR;
}

void ImageFileDrive::close()
{
    if (fd_ < 0)
        return;
    dropNewFile();  // a write never finished leaves the old file as it was
    if (written_)
        fdatasync(fd_);
    ::close(fd_);  // also gives up the lock
    fd_ = -1;
    // The watch stays for the next open of the same file: a copy opens the
    // drive once for every disk of its run.
    rememberFileAtPath();  // this drive's own writes are no change of disk
}

// One watch for the run: the one kept from the last open still serves when
// it was set up for this same file and has seen nothing of its path since;
// otherwise a new one begins. Either way it watches from before the path is
// resolved again, so nothing between the two goes unseen.
void ImageFileDrive::watchPath()
{
    const bool kept = pathWatch_.watching() && watchedDevice_ == device_ && watchedInode_ == inode_ &&
                      pathWatch_.unchanged();
    if (!kept) {
        realPath_ = Resolved(path_);
        if (!pathWatch_.watch(path_, realPath_, fd_))
            return;
    }
    watchedDevice_ = device_;
    watchedInode_ = inode_;
    if (!resolvesToOpenedFile())
        pathWatch_.stop();
}

// What a write cut short by the end of its process left beside the image,
// found through the path as watchPath resolved it.
void ImageFileDrive::removeLeftoverNewFiles()
{
    if (realPath_.empty())
        return;
    const std::string& file = realPath_;
    const std::size_t slash = file.rfind('/');
    RemoveLeftoverTemporaries(slash == 0 ? "/" : file.substr(0, slash),
                              "." + file.substr(slash + 1) + NewFileInfix);
}

void ImageFileDrive::rememberFileAtPath()
{
    lastSeen_ = IdentityAt(path_);
}

MediumChange ImageFileDrive::queryMediumChange()
{
    const std::optional<FileIdentity> now = IdentityAt(path_);
    const bool same = SameFile(now, lastSeen_);
    lastSeen_ = now;
    return same ? MediumChange::NotChanged : MediumChange::Changed;
}

APIRET ImageFileDrive::queryParameters(BIOSPARAMETERBLOCK& bpb)
{
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    struct stat st;
    if (fstat(fd_, &st) != 0)
        return resultFromErrno(errno, DiskOperation::QueryParameters);
    if (const BIOSPARAMETERBLOCK* set = setParametersForFile(st)) {
        bpb = *set;
    } else if (st.st_size == 0) {
        return ERROR_SECTOR_NOT_FOUND;
    } else {
        BYTE sector[BootSectorBytes] = {};
        ssize_t n = readAt(fd_, sector, sizeof sector, 0);
        if (n < 0)
            return resultFromErrno(errno, DiskOperation::QueryParameters);
        const auto size = static_cast<std::uint64_t>(st.st_size);
        const std::uint64_t largest = std::max(size, LargestDisketteBytes());
        if (auto fromBoot = parameterBlockFromBootSector({sector, static_cast<std::size_t>(n)}, largest))
            bpb = *fromBoot;
        else if (const StandardFormat* format = formatOfSize(size))
            bpb = ParameterBlockOf(*format);
        else
            return ERROR_NOT_DOS_DISK;
    }
    geometry_ = geometryOf(bpb);
    return NO_ERROR;
}

APIRET ImageFileDrive::setParameters(const BIOSPARAMETERBLOCK& bpb)
{
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    if (writeProtected_)
        return ERROR_WRITE_PROTECT;
    if (!isUsable(geometryOf(bpb)))
        return ERROR_INVALID_PARAMETER;
    struct stat st;
    if (fstat(fd_, &st) != 0)
        return resultFromErrno(errno, DiskOperation::SetParameters);
    keepSetParameters(bpb);
    geometry_ = geometryOf(bpb);
    return NO_ERROR;
}

void ImageFileDrive::keepSetParameters(const BIOSPARAMETERBLOCK& bpb)
{
    setBpb_ = bpb;
    noteOwnChange();
}

// After every track this drive writes or formats: what it did to the file
// does not count as a change.
void ImageFileDrive::noteOwnChange()
{
    if (!setBpb_)
        return;
    struct stat st;
    if (fstat(dataFd(), &st) == 0)
        setFor_ = FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    else
        setFor_.reset();
}

const BIOSPARAMETERBLOCK* ImageFileDrive::setParametersForFile(const struct stat& st)
{
    if (!setBpb_)
        return nullptr;
    const std::optional<FileIdentity> now = FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    if (!SameFile(now, setFor_)) {
        setBpb_.reset();  // the file changed since: its own size and boot sector count again
        setFor_.reset();
        return nullptr;
    }
    return &*setBpb_;
}

APIRET ImageFileDrive::readTrack(const TrackRequest& request, BYTE* data)
{
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    if (APIRET rc = planTrack(request))
        return rc;
    for (const ByteRun& r : runs_) {
        ssize_t n = readData(data + r.bufferOffset, r.length, r.mediumOffset);
        if (n < 0)
            return resultFromErrno(errno, DiskOperation::Read);
        if (static_cast<ULONG>(n) != r.length)
            return ERROR_SECTOR_NOT_FOUND;  // past the end of a short image
    }
    return NO_ERROR;
}

APIRET ImageFileDrive::writeTrack(const TrackRequest& request, const BYTE* data)
{
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    if (writeProtected_)
        return ERROR_WRITE_PROTECT;
    if (APIRET rc = planTrack(request))
        return rc;
    if (APIRET rc = beginNewFile())
        return rc;
    written_ = true;
    for (const ByteRun& r : runs_)
        if (writeData(data + r.bufferOffset, r.length, r.mediumOffset) < 0)
            return resultFromErrno(errno, DiskOperation::Write);
    noteOwnChange();
    return stillAtPath() ? NO_ERROR : ERROR_WRITE_FAULT;
}

// After each track: a file renamed or replaced while it was written took the
// data somewhere the user will not look, so the write fails rather than
// report a copy that is not there. The path is resolved again only when the
// watch saw something happen (or there is no watch); once the file has gone
// from the path, it is always resolved.
bool ImageFileDrive::stillAtPath()
{
    if (pathWatch_.unchanged())
        return true;
    if (resolvesToOpenedFile())
        return true;
    pathWatch_.stop();
    return false;
}

bool ImageFileDrive::resolvesToOpenedFile() const
{
    struct stat st;
    return stat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

APIRET ImageFileDrive::formatTrack(const FormatRequest& request)
{
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    if (writeProtected_)
        return ERROR_WRITE_PROTECT;
    Geometry g;
    if (APIRET rc = checkFormat(request, g))
        return rc;
    if (APIRET rc = beginNewFile())
        return rc;
    written_ = true;
    // A format starts at the first track: from there the file is the size of
    // the medium it now holds.
    if (request.cylinder == 0 && request.head == 0) {
        if (gathered_.active())
            gathered_.resize(g.capacity());
        else if (ftruncate(dataFd(), static_cast<off_t>(g.capacity())) != 0)
            return resultFromErrno(errno, DiskOperation::Format);
    }
    const std::uint64_t offset = g.trackOffset(request.cylinder, request.head);
    track_.assign(g.trackBytes(), FormatFillByte);
    if (writeData(track_.data(), track_.size(), offset) < 0)
        return resultFromErrno(errno, DiskOperation::Format);
    std::fill(track_.begin(), track_.end(), BYTE{0});
    ssize_t n = readData(track_.data(), track_.size(), offset);
    if (n < 0)
        return resultFromErrno(errno, DiskOperation::Format);
    if (static_cast<std::size_t>(n) != track_.size() ||
        std::any_of(track_.begin(), track_.end(), [](BYTE b) { return b != FormatFillByte; }))
        return ERROR_CRC;
    noteOwnChange();
    return stillAtPath() ? NO_ERROR : ERROR_WRITE_FAULT;
}

// The first write or format of an open starts a new file beside the image,
// a copy of it, made the image only by finishWrite: a copy cut short
// leaves the old file whole. A diskette's image on a drive that reads
// nothing back is gathered in memory and written to the new file at the
// finish, in one write; the new file's room is taken at once, so a full
// file system still fails the first track. A drive that reads every track
// back reads it from the file, as the file system took it.
APIRET ImageFileDrive::beginNewFile()
{
    if (newFd_ >= 0)
        return NO_ERROR;
    // The path as last resolved still holds while the watch has seen nothing
    // of it; else it is resolved again (a link at the path stays a link).
    const bool vouched = pathWatch_.unchanged();
    if (!vouched && !resolvesToOpenedFile())
        return ERROR_WRITE_FAULT;  // the file left its path: the copy would not be where one looks
    if (!vouched)
        realPath_ = Resolved(path_);
    if (realPath_.empty())
        return resultFromErrno(errno, DiskOperation::Write);
    newFor_ = realPath_;
    const std::size_t slash = newFor_.rfind('/');
    const std::string folder = slash == 0 ? "/" : newFor_.substr(0, slash);
    const std::string stem = "." + newFor_.substr(slash + 1) + NewFileInfix;
    struct stat st;
    if (fstat(fd_, &st) != 0)
        return resultFromErrno(errno, DiskOperation::Write);
    const int fd = CreateTemporary(folder, stem, 0600, newName_);
    if (fd < 0)
        return resultFromErrno(errno, DiskOperation::Write);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    const bool gather = !verifiesWrites() && size <= LargestDisketteBytes();
    struct stat made;
    if (!(gather ? ReserveRoom(fd, size) : copyWholeFile(fd_, fd, size)) || fstat(fd, &made) != 0 ||
        ((made.st_mode & 07777) != (st.st_mode & 07777) && fchmod(fd, st.st_mode & 07777) != 0)) {
        const int error = errno;
        ::close(fd);
        unlink(newName_.c_str());
        return resultFromErrno(error, DiskOperation::Write);
    }
    // Each only where it changes something: either would write the inode.
    if ((made.st_uid != st.st_uid || made.st_gid != st.st_gid) && fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Only root may give a file away; the copy is the writer's own then.
    }
    newFd_ = fd;
    if (gather)
        gathered_.begin(size);
    return NO_ERROR;
}

// In the kernel where it can (no trip through this process, and a clone of
// the extents on file systems that share them); through a buffer elsewhere.
bool ImageFileDrive::copyWholeFile(int from, int to, std::uint64_t bytes)
{
    std::uint64_t at = 0;
    while (at < bytes) {
        loff_t in = static_cast<loff_t>(at), out = static_cast<loff_t>(at);
        const ssize_t n = copy_file_range(from, &in, to, &out, static_cast<std::size_t>(bytes - at), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
            break;  // not between these two: the buffer copies the rest
        if (n < 0)
            return false;
        if (n == 0)
            return true;  // the file grew shorter meanwhile: what is there is copied
        at += static_cast<std::uint64_t>(n);
    }
    std::vector<BYTE> buffer(std::size_t{64} * 1024);
    while (at < bytes) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), bytes - at));
        const ssize_t n = readAt(from, buffer.data(), want, at);
        if (n <= 0)
            return n == 0;  // the file grew shorter meanwhile: what is there is copied
        if (writeAt(to, buffer.data(), static_cast<std::size_t>(n), at) < 0)
            return false;
        at += static_cast<std::uint64_t>(n);
    }
    return true;
}

ssize_t ImageFileDrive::readData(BYTE* out, std::size_t length, std::uint64_t at)
{
    if (gathered_.active())
        return gathered_.read(fd_, at, out, length);
    return readAt(dataFd(), out, length, at);
}

ssize_t ImageFileDrive::writeData(const BYTE* data, std::size_t length, std::uint64_t at)
{
    if (!gathered_.active())
        return writeAt(dataFd(), data, length, at);
    gathered_.write(at, data, length);
    return static_cast<ssize_t>(length);
}

// The gathered image into the new file: what the tracks did not decide
// from the old file, the whole in one write, the file cut to its size.
bool ImageFileDrive::writeGathered()
{
    if (!gathered_.fillFrom(fd_))
        return false;
    const std::vector<BYTE>& bytes = gathered_.bytes();
    if (!bytes.empty() && writeAt(newFd_, bytes.data(), bytes.size(), 0) < 0)
        return false;
    struct stat st;
    if (fstat(newFd_, &st) != 0)
        return false;
    if (static_cast<std::uint64_t>(st.st_size) != bytes.size() &&
        ftruncate(newFd_, static_cast<off_t>(bytes.size())) != 0)
        return false;
    gathered_.end();
    return true;
}

void ImageFileDrive::dropNewFile()
{
    gathered_.end();
    if (newFd_ < 0)
        return;
    ::close(newFd_);
    newFd_ = -1;
    unlink(newName_.c_str());
    newName_.clear();
}

// The last track is in (and read back where verified): the new file takes
// the image's name in one rename, but only while the name is still the file
// opened, and the folder's entry is made to last.
APIRET ImageFileDrive::finishWrite()
{
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    if (newFd_ < 0)
        return NO_ERROR;
    if ((gathered_.active() && !writeGathered()) || fdatasync(newFd_) != 0) {
        const APIRET rc = resultFromErrno(errno, DiskOperation::Write);
        dropNewFile();
        return rc;
    }
    if (!pathWatch_.unchanged() && !resolvesToOpenedFile()) {
        dropNewFile();
        return ERROR_WRITE_FAULT;
    }
    if (rename(newName_.c_str(), newFor_.c_str()) != 0) {
        const APIRET rc = resultFromErrno(errno, DiskOperation::Write);
        dropNewFile();
        return rc;
    }
    // The watch moves to the new file when the rename is all it saw.
    const bool watchFollowed = pathWatch_.followOwnRename(newFor_);
    const std::size_t slash = newFor_.rfind('/');
    const int folder =
        ::open(slash == 0 ? "/" : newFor_.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        ::close(folder);
    }
    // From here the drive holds the new file, locked as the old one was.
    ::close(fd_);
    fd_ = newFd_;
    newFd_ = -1;
    newName_.clear();
    flock(fd_, LOCK_EX | LOCK_NB);
    struct stat opened;
    if (fstat(fd_, &opened) == 0) {
        device_ = opened.st_dev;
        inode_ = opened.st_ino;
    }
    if (watchFollowed) {
        watchedDevice_ = device_;
        watchedInode_ = inode_;
    }
    watchPath();  // the new file is another one: watched anew unless the watch followed it
    written_ = false;
    noteOwnChange();
    return NO_ERROR;
}

std::string ImageFileDrive::describe() const
{
    return "image " + path_;
}

}  // namespace dos::drives
