// A raw image file as a drive: the medium's sectors back to back, as .img and
// .ima files hold them.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/drives/linear_medium_drive.h"
#include "platform/dos/drives/path_watch.h"

namespace dos::drives {

class ImageFileDrive : public LinearMediumDrive {
public:
    enum class Access {
        ReadWrite,       // written unless the file cannot be (then write-protected)
        WriteProtected,  // never written, as a disk with its tab open
    };

    explicit ImageFileDrive(std::string path, Access access = Access::ReadWrite);
    ~ImageFileDrive() override;

    // No file, or anything but a regular file (never waited on): ERROR_NOT_READY (an empty drive). Locked by another process
    // (flock): ERROR_DEVICE_IN_USE. A file nobody may write (no write
    // permission bit, even for root), or one on a read-only file system, is
    // opened write-protected.
    APIRET open() override;
    void close() override;

    // The parameters handed to the drive, while the file is the same file;
    // else the boot sector's block when it is valid (a diskette's, even when
    // the file is shorter: such a file is a damaged disk whose missing tracks
    // fail to read, never a smaller disk); else the standard format of the
    // file's size. An empty file is unformatted
    // (ERROR_SECTOR_NOT_FOUND); any other size ERROR_NOT_DOS_DISK.
    APIRET queryParameters(BIOSPARAMETERBLOCK& bpb) override;
    // Kept for this file; the format of the first track then gives the file
    // the size they describe.
    APIRET setParameters(const BIOSPARAMETERBLOCK& bpb) override;
    APIRET readTrack(const TrackRequest& request, BYTE* data) override;
    // A write or format fails with ERROR_WRITE_FAULT when, after it, the path
    // no longer names the file opened (renamed away or replaced meanwhile).
    APIRET writeTrack(const TrackRequest& request, const BYTE* data) override;
    APIRET formatTrack(const FormatRequest& request) override;
    std::string describe() const override;

    const std::string& path() const { return path_; }

private:
    void watchPath();
    bool stillAtPath();
    bool resolvesToOpenedFile() const;

    std::string path_;
    Access access_;
    int fd_ = -1;
    dev_t device_ = 0;  // the identity of the file opened
    ino_t inode_ = 0;
    PathWatch pathWatch_;  // spares resolving the path after every write; kept from one open to the next
    dev_t watchedDevice_ = 0;  // the identity of the file pathWatch_ was set up for
    ino_t watchedInode_ = 0;
    bool writeProtected_ = false;
    bool written_ = false;                      // since the open: flush at close
    std::optional<BIOSPARAMETERBLOCK> setBpb_;  // handed to the drive by setParameters
    dev_t setDevice_ = 0;                       // ... for the file with this identity
    ino_t setInode_ = 0;
    std::vector<BYTE> track_;
};

}  // namespace dos::drives
