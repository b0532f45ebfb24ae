// A whole device node held for one user: opened exclusively, read and written
// past the page cache so that every write reaches the medium before the
// request returns.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/dos/drives/linux_errors.h"
#include "platform/dos/drives/track_geometry.h"

namespace dos::drives {

class BlockDevice {
public:
    BlockDevice() = default;
    ~BlockDevice();
    BlockDevice(const BlockDevice&) = delete;
    BlockDevice& operator=(const BlockDevice&) = delete;

    // Read-write and exclusive (O_EXCL: another holder, or a mount, gives
    // EBUSY). A read-only medium (EROFS, or a device the kernel marks
    // read-only) is opened for reading only and is write-protected. Anything
    // but a block device at path (a pipe, a plain file) is an empty drive,
    // ERROR_NOT_READY, and is never waited on.
    APIRET open(const std::string& path);
    void close();

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool writeProtected() const { return writeProtected_; }

    // `operation` picks the result for an error from the error table.
    APIRET readRuns(const std::vector<ByteRun>& runs, BYTE* data, DiskOperation operation);
    APIRET writeRuns(const std::vector<ByteRun>& runs, const BYTE* data);

private:
    BYTE* bounce(std::size_t length);

    int fd_ = -1;
    bool direct_ = false;  // O_DIRECT: the buffer must be aligned
    bool writeProtected_ = false;
    BYTE* bounce_ = nullptr;  // aligned track buffer
    std::size_t bounceSize_ = 0;
};

}  // namespace dos::drives
