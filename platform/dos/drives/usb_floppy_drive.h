// A USB floppy drive (/dev/sdX): a removable disk of a diskette's capacity
// that the kernel presents as plain sectors. Its geometry follows from its
// capacity by the standard PC formats; it cannot be low-level formatted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/drives/block_device.h"
#include "platform/dos/drives/drive.h"

namespace dos::drives {

class UsbFloppyDrive : public Drive {
public:
    explicit UsbFloppyDrive(std::string devicePath);

    APIRET open() override;
    void close() override;
    // A capacity of no standard format: ERROR_NOT_DOS_DISK.
    APIRET queryParameters(BIOSPARAMETERBLOCK& bpb) override;
    // Only the geometry the disk already has; any other: ERROR_NOT_SUPPORTED.
    APIRET setParameters(const BIOSPARAMETERBLOCK& bpb) override;
    APIRET readTrack(const TrackRequest& request, BYTE* data) override;
    APIRET writeTrack(const TrackRequest& request, const BYTE* data) override;
    // Always ERROR_NOT_SUPPORTED.
    APIRET formatTrack(const FormatRequest& request) override;
    std::string describe() const override;

private:
    APIRET sessionGeometry(Geometry& geometry);

    std::string path_;
    BlockDevice device_;
    std::optional<Geometry> geometry_;
    std::vector<ByteRun> runs_;
};

}  // namespace dos::drives
