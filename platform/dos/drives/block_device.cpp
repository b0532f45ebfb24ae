#include "platform/dos/drives/block_device.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/dos/drives/file_io.h"

namespace dos::drives {

namespace {

constexpr std::size_t BufferAlignment = 4096;

bool IsBlockDevice(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISBLK(st.st_mode);
}

// Only a block device is opened: a pipe or another file put at the
// configured path must not hold the worker in open() for good, nor be
// written as if it were a disk.
int openDevice(const std::string& path, int access, bool& direct)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISBLK(st.st_mode)) {
        errno = ENXIO;  // no disk there: an empty drive
        return -1;
    }
    int fd = ::open(path.c_str(), access | O_EXCL | O_DIRECT | O_CLOEXEC);
    direct = fd >= 0;
    if (fd < 0 && errno == EINVAL)  // no direct I/O here: write through with fdatasync
        fd = ::open(path.c_str(), access | O_EXCL | O_CLOEXEC);
    if (fd >= 0 && !IsBlockDevice(fd)) {  // the name changed since it was looked at
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    return fd;
}

bool kernelSaysReadOnly(int fd)
{
    int readOnly = 0;
    return ioctl(fd, BLKROGET, &readOnly) == 0 && readOnly != 0;
}

}  // namespace

BlockDevice::~BlockDevice()
{
    close();
    std::free(bounce_);
}

APIRET BlockDevice::open(const std::string& path)
{
    if (fd_ >= 0)
        return ERROR_DEVICE_IN_USE;
    writeProtected_ = false;
    int fd = openDevice(path, O_RDWR, direct_);
    if (fd < 0 && (errno == EROFS || errno == EACCES)) {
        const int readWriteError = errno;
        fd = openDevice(path, O_RDONLY, direct_);
        if (fd < 0)
            return resultFromErrno(errno, DiskOperation::Open);
        if (readWriteError == EACCES && !kernelSaysReadOnly(fd)) {
            ::close(fd);  // not the medium: the user may not write to the device
            return ERROR_ACCESS_DENIED;
        }
        writeProtected_ = true;
    } else if (fd < 0) {
        return resultFromErrno(errno, DiskOperation::Open);
    }
    if (kernelSaysReadOnly(fd))
        writeProtected_ = true;
    fd_ = fd;
    return NO_ERROR;
}

void BlockDevice::close()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
}

BYTE* BlockDevice::bounce(std::size_t length)
{
    if (length > bounceSize_) {
        std::free(bounce_);
        bounce_ = nullptr;
        bounceSize_ = 0;
        void* memory = nullptr;
        if (posix_memalign(&memory, BufferAlignment, length) != 0)
            return nullptr;
        bounce_ = static_cast<BYTE*>(memory);
        bounceSize_ = length;
    }
    return bounce_;
}

APIRET BlockDevice::readRuns(const std::vector<ByteRun>& runs, BYTE* data, DiskOperation operation)
{
    for (const ByteRun& r : runs) {
        BYTE* buffer = bounce(r.length);
        if (!buffer)
            return ERROR_NOT_ENOUGH_MEMORY;
        ssize_t n = readAt(fd_, buffer, r.length, r.mediumOffset);
        if (n < 0)
            return resultFromErrno(errno, operation);
        if (static_cast<ULONG>(n) != r.length)
            return ERROR_SECTOR_NOT_FOUND;  // past the end of the medium
        if (data)
            std::memcpy(data + r.bufferOffset, buffer, r.length);
    }
    return NO_ERROR;
}

APIRET BlockDevice::writeRuns(const std::vector<ByteRun>& runs, const BYTE* data)
{
    if (writeProtected_)
        return ERROR_WRITE_PROTECT;
    for (const ByteRun& r : runs) {
        BYTE* buffer = bounce(r.length);
        if (!buffer)
            return ERROR_NOT_ENOUGH_MEMORY;
        std::memcpy(buffer, data + r.bufferOffset, r.length);
        if (writeAt(fd_, buffer, r.length, r.mediumOffset) < 0)
            return resultFromErrno(errno, DiskOperation::Write);
    }
    if (!direct_ && fdatasync(fd_) != 0)
        return resultFromErrno(errno, DiskOperation::Write);
    return NO_ERROR;
}

}  // namespace dos::drives
