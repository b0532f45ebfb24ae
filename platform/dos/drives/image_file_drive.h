// A raw image file as a drive: the medium's sectors back to back, as .img and
// .ima files hold them.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/drives/gathered_image.h"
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

    // The parameters handed to the drive, while the file is as this drive
    // left it (same device, inode, size and modification time: a file
    // changed in any way since has its geometry found again); else the boot sector's block when it is valid (a diskette's, even when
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
    // Writes and formats go to a new file beside the image, which takes the
    // image's name here, after the last track; one never finished is
    // removed at close, and the old file stays as it was.
    APIRET finishWrite() override;
    std::string describe() const override;
    std::string mediumName() const override { return path_; }
    // Changed when the file at the path is no longer the file (device,
    // inode, size, modification time) as this drive last saw it: when
    // asked before, or as its own last step left it.
    MediumChange queryMediumChange() override;

    const std::string& path() const { return path_; }

    // What tells one file from another at the same path.
    struct FileIdentity {
        dev_t device;
        ino_t inode;
        off_t size;
        struct timespec modified;
    };

private:
    void watchPath();
    void rememberFileAtPath();
    APIRET beginNewFile();
    void dropNewFile();
    static bool copyWholeFile(int from, int to, std::uint64_t bytes);
    bool writeGathered();
    ssize_t readData(BYTE* out, std::size_t length, std::uint64_t at);
    ssize_t writeData(const BYTE* data, std::size_t length, std::uint64_t at);
    void removeLeftoverNewFiles();
    int dataFd() const { return newFd_ >= 0 ? newFd_ : fd_; }
    // The geometry a format set, kept only while the file is as the drive
    // itself last changed it.
    void keepSetParameters(const BIOSPARAMETERBLOCK& bpb);
    void noteOwnChange();
    const BIOSPARAMETERBLOCK* setParametersForFile(const struct stat& st);
    bool stillAtPath();
    bool resolvesToOpenedFile() const;

    std::string path_;
    std::string realPath_;  // path_ with links resolved, when the watch was set up (or last resolved)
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
    std::optional<FileIdentity> setFor_;        // ... for the file as the drive left it
    std::vector<BYTE> track_;
    int newFd_ = -1;                        // the new file being written, while there is one
    GatheredImage gathered_;                // ... its bytes, where they go to it only at the finish
    std::string newName_;                   // ... its name
    std::string newFor_;                    // ... and the file it is to replace, links resolved
    std::optional<FileIdentity> lastSeen_;  // the file at the path as last asked about or left
};

}  // namespace dos::drives
