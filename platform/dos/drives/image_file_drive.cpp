#include "platform/dos/drives/image_file_drive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/dos/drives/boot_sector.h"
#include "platform/dos/drives/file_io.h"
#include "platform/dos/drives/linux_errors.h"
#include "platform/dos/drives/standard_formats.h"

namespace dos::drives {

namespace {

constexpr std::size_t BootSectorBytes = 512;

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
    written_ = false;
    geometry_.reset();
    return NO_ERROR;
}

void ImageFileDrive::close()
{
    if (fd_ < 0)
        return;
    if (written_)
        fdatasync(fd_);
    ::close(fd_);  // also gives up the lock
    fd_ = -1;
    // The watch stays for the next open of the same file: a copy opens the
    // drive once for every disk of its run.
}

// One watch for the run: the one kept from the last open still serves when
// it was set up for this same file and has seen nothing of its path since;
// otherwise a new one begins. Either way it watches from before the path is
// resolved again, so nothing between the two goes unseen.
void ImageFileDrive::watchPath()
{
    const bool kept = pathWatch_.watching() && watchedDevice_ == device_ && watchedInode_ == inode_ &&
                      pathWatch_.unchanged();
    if (!kept && !pathWatch_.watch(path_, fd_))
        return;
    watchedDevice_ = device_;
    watchedInode_ = inode_;
    if (!resolvesToOpenedFile())
        pathWatch_.stop();
}

APIRET ImageFileDrive::queryParameters(BIOSPARAMETERBLOCK& bpb)
{
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    struct stat st;
    if (fstat(fd_, &st) != 0)
        return resultFromErrno(errno, DiskOperation::QueryParameters);
    if (setBpb_ && st.st_dev == setDevice_ && st.st_ino == setInode_) {
        bpb = *setBpb_;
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
    setBpb_ = bpb;
    setDevice_ = st.st_dev;
    setInode_ = st.st_ino;
    geometry_ = geometryOf(bpb);
    return NO_ERROR;
}

APIRET ImageFileDrive::readTrack(const TrackRequest& request, BYTE* data)
{
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    if (APIRET rc = planTrack(request))
        return rc;
    for (const ByteRun& r : runs_) {
        ssize_t n = readAt(fd_, data + r.bufferOffset, r.length, r.mediumOffset);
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
    written_ = true;
    for (const ByteRun& r : runs_)
        if (writeAt(fd_, data + r.bufferOffset, r.length, r.mediumOffset) < 0)
            return resultFromErrno(errno, DiskOperation::Write);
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
    written_ = true;
    // A format starts at the first track: from there the file is the size of
    // the medium it now holds.
    if (request.cylinder == 0 && request.head == 0 && ftruncate(fd_, static_cast<off_t>(g.capacity())) != 0)
        return resultFromErrno(errno, DiskOperation::Format);
    const std::uint64_t offset = g.trackOffset(request.cylinder, request.head);
    track_.assign(g.trackBytes(), FormatFillByte);
    if (writeAt(fd_, track_.data(), track_.size(), offset) < 0)
        return resultFromErrno(errno, DiskOperation::Format);
    std::fill(track_.begin(), track_.end(), BYTE{0});
    ssize_t n = readAt(fd_, track_.data(), track_.size(), offset);
    if (n < 0)
        return resultFromErrno(errno, DiskOperation::Format);
    if (static_cast<std::size_t>(n) != track_.size() ||
        std::any_of(track_.begin(), track_.end(), [](BYTE b) { return b != FormatFillByte; }))
        return ERROR_CRC;
    return stillAtPath() ? NO_ERROR : ERROR_WRITE_FAULT;
}

std::string ImageFileDrive::describe() const
{
    return "image " + path_;
}

}  // namespace dos::drives
