// A folder as an autoloader. As a source it presents the folder's images (.img
// and .ima files) in name order, and a read of every track moves it on to the
// next image (after the last, the first again). Where the folder holds no
// image, the drive holds a blank disk, formatted with the drive's capacity. A
// write of every track of the blank disk leaves it in the folder as the next
// image named after what it is a copy of ("Sea Word 5.1 - disk 1 of 2 - copy
// 1.img", or numbered, copy-0001.img and so on, when it was not told), and
// loads a fresh blank disk. Those copies are never presented as originals. A step that fails or is
// abandoned stays on the same disk.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/drives/drive.h"
#include "platform/dos/drives/image_file_drive.h"
#include "platform/dos/drives/memory_disk.h"
#include "platform/dos/drives/standard_formats.h"

namespace dos::drives {

class FolderDrive : public Drive {
public:
    FolderDrive(std::string folder, const StandardFormat& blankFormat);

    // The folder is created when it is missing; one that cannot be is an
    // empty drive (ERROR_NOT_READY). A presented image another process holds:
    // ERROR_DEVICE_IN_USE.
    APIRET open() override;
    void close() override;
    APIRET queryParameters(BIOSPARAMETERBLOCK& bpb) override;
    APIRET setParameters(const BIOSPARAMETERBLOCK& bpb) override;
    APIRET readTrack(const TrackRequest& request, BYTE* data) override;
    // A presented image is an original disk: write-protected.
    APIRET writeTrack(const TrackRequest& request, const BYTE* data) override;
    APIRET formatTrack(const FormatRequest& request) override;
    std::string describe() const override;
    // Changed when the disk loaded is another than when last asked or at the
    // end of the last step: the next original, or a fresh blank disk.
    MediumChange queryMediumChange() override;
    // The next completed write is named after the title, in a portable
    // file name ("Sea Word 5.1 - disk 1 of 2 - copy 1.img", " (2)" before
    // the ".img" where that is taken); without a title it is numbered.
    void nameNextCopy(const std::string& title) override { title_ = title; }
    // The original last read whole, or the copy last made.
    std::string mediumName() const override { return lastMedium_; }

    // The images presented as originals, in order (for tests and messages).
    std::vector<std::string> originals() const;
    // The name of the copy the next completed write leaves; nullopt when the
    // folder already holds the highest number (its writes are then refused
    // with ERROR_DISK_FULL).
    std::optional<std::string> nextCopyName() const;

private:
    bool holdsBlank() const { return !image_; }
    void startTracking(const Geometry& geometry);
    bool markTrack(std::vector<bool>& tracks, ULONG& count, USHORT cylinder, USHORT head);
    APIRET saveBlankAsCopy();
    std::string loadedDisk() const;

    std::string folder_;
    const StandardFormat* blankFormat_;
    MemoryDisk blank_;
    std::string lastCompleted_;  // the original last read whole
    bool open_ = false;
    std::unique_ptr<ImageFileDrive> image_;  // the presented original, while open
    std::string imageName_;
    // Tracks moved since the open.
    Geometry tracked_;
    std::vector<bool> tracksRead_, tracksWritten_;
    ULONG readCount_ = 0, writtenCount_ = 0;
    bool loadNextOnClose_ = false;
    bool freshBlankOnClose_ = false;
    unsigned long blankNumber_ = 0;  // counts the fresh blank disks loaded
    std::string lastSeenDisk_;       // loadedDisk() when last asked or at the last close
    std::string lastMedium_;         // the file the last whole read or write was of
    std::string title_;              // of the copy being written, since the open
};

}  // namespace dos::drives
