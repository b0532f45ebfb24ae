#include "platform/dos/drives/image_file_drive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos/drives/boot_sector.h"
#include "platform/dos/drives/file_io.h"
#include "platform/dos/drives/linux_errors.h"
#include "platform/dos/drives/standard_formats.h"

namespace dos::drives {

namespace {

constexpr std::size_t BootSectorBytes = 512;

bool NobodyMayWrite(const struct stat& st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

ImageFileDrive::ImageFileDrive(std::string path, Access access)
    : path_(std::move(path)), access_(access)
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
        return ResultFromErrno(errno, DiskOperation::Open);
    if (!S_ISREG(st.st_mode))
        return ERROR_NOT_READY;
    writeProtected_ = access_ == Access::WriteProtected || NobodyMayWrite(st);
    int fd = -1;
    if (!writeProtected_) {
        fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && (errno == EROFS || errno == EACCES))
            writeProtected_ = true;
        else if (fd < 0)
            return ResultFromErrno(errno, DiskOperation::Open);
    }
    if (fd < 0)
        fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ResultFromErrno(errno, DiskOperation::Open);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::close(fd);
        return ResultFromErrno(error, DiskOperation::Open);
    }
    fd_ = fd;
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
}

APIRET ImageFileDrive::queryParameters(BIOSPARAMETERBLOCK& bpb)
{
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    struct stat st;
    if (fstat(fd_, &st) != 0)
        return ResultFromErrno(errno, DiskOperation::QueryParameters);
    if (setBpb_ && st.st_dev == setDevice_ && st.st_ino == setInode_) {
        bpb = *setBpb_;
    } else if (st.st_size == 0) {
        return ERROR_SECTOR_NOT_FOUND;
    } else {
        BYTE sector[BootSectorBytes] = {};
        ssize_t n = ReadAt(fd_, sector, sizeof sector, 0);
        if (n < 0)
            return ResultFromErrno(errno, DiskOperation::QueryParameters);
        const auto size = static_cast<std::uint64_t>(st.st_size);
        if (auto fromBoot = ParameterBlockFromBootSector({sector, static_cast<std::size_t>(n)}, size))
            bpb = *fromBoot;
        else if (const StandardFormat* format = FormatOfSize(size))
            bpb = ParameterBlockOf(*format);
        else
            return ERROR_NOT_DOS_DISK;
    }
    geometry_ = GeometryOf(bpb);
    return NO_ERROR;
}

APIRET ImageFileDrive::setParameters(const BIOSPARAMETERBLOCK& bpb)
{
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    if (writeProtected_)
        return ERROR_WRITE_PROTECT;
    if (!IsUsable(GeometryOf(bpb)))
        return ERROR_INVALID_PARAMETER;
    struct stat st;
    if (fstat(fd_, &st) != 0)
        return ResultFromErrno(errno, DiskOperation::SetParameters);
    setBpb_ = bpb;
    setDevice_ = st.st_dev;
    setInode_ = st.st_ino;
    geometry_ = GeometryOf(bpb);
    return NO_ERROR;
}

APIRET ImageFileDrive::readTrack(const TrackRequest& request, BYTE* data)
{
    if (fd_ < 0)
        return ERROR_INVALID_HANDLE;
    if (APIRET rc = planTrack(request))
        return rc;
    for (const ByteRun& r : runs_) {
        ssize_t n = ReadAt(fd_, data + r.bufferOffset, r.length, r.mediumOffset);
        if (n < 0)
            return ResultFromErrno(errno, DiskOperation::Read);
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
        if (WriteAt(fd_, data + r.bufferOffset, r.length, r.mediumOffset) < 0)
            return ResultFromErrno(errno, DiskOperation::Write);
    return NO_ERROR;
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
    if (request.cylinder == 0 && request.head == 0 &&
        ftruncate(fd_, static_cast<off_t>(g.capacity())) != 0)
        return ResultFromErrno(errno, DiskOperation::Format);
    const std::uint64_t offset = g.trackOffset(request.cylinder, request.head);
    track_.assign(g.trackBytes(), FormatFillByte);
    if (WriteAt(fd_, track_.data(), track_.size(), offset) < 0)
        return ResultFromErrno(errno, DiskOperation::Format);
    std::fill(track_.begin(), track_.end(), BYTE{0});
    ssize_t n = ReadAt(fd_, track_.data(), track_.size(), offset);
    if (n < 0)
        return ResultFromErrno(errno, DiskOperation::Format);
    if (static_cast<std::size_t>(n) != track_.size() ||
        std::any_of(track_.begin(), track_.end(), [](BYTE b) { return b != FormatFillByte; }))
        return ERROR_CRC;
    return NO_ERROR;
}

std::string ImageFileDrive::describe() const
{
    return "image " + path_;
}

}  // namespace dos::drives
