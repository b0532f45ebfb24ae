// A USB floppy drive (/dev/sdX): a removable disk of a diskette's capacity
// that the kernel presents as plain sectors. Its geometry follows from its
// capacity by the standard PC formats; it cannot be low-level formatted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos/drives/block_device_drive.h"

namespace dos::drives {

class UsbFloppyDrive : public BlockDeviceDrive {
public:
    explicit UsbFloppyDrive(std::string devicePath);

    APIRET open() override;
    void close() override;
    // A capacity of no standard format: ERROR_NOT_DOS_DISK.
    APIRET queryParameters(BIOSPARAMETERBLOCK& bpb) override;
    // Only the geometry the disk already has; any other: ERROR_NOT_SUPPORTED.
    APIRET setParameters(const BIOSPARAMETERBLOCK& bpb) override;
    // Always ERROR_NOT_SUPPORTED.
    APIRET formatTrack(const FormatRequest& request) override;
    bool formatsMedia() const override { return false; }
    // The kernel counts the media a removable disk has held (the disk
    // sequence number, which moves when a media change is seen); against the
    // count at the end of the last open or the last question. A drive never
    // asked before has had its medium changed; a kernel that keeps no count
    // cannot tell. Recalibrating is the drive's own business: the default.
    MediumChange queryMediumChange() override;
    std::string describe() const override;

private:
    std::optional<std::uint64_t> diskSequence();

    std::optional<std::uint64_t> lastSequence_;  // kept from one open to the next
};

}  // namespace dos::drives
