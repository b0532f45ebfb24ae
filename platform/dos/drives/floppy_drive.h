// A diskette drive on the Linux floppy driver (/dev/fd0 ...).
#pragma once

#include <string>

#include "platform/dos/drives/block_device_drive.h"
#include "platform/dos/drives/floppy_geometry.h"

namespace dos::drives {

class FloppyDrive : public BlockDeviceDrive {
public:
    explicit FloppyDrive(std::string devicePath);

    // No disk in the drive: ERROR_NOT_READY; held or mounted: ERROR_DEVICE_IN_USE.
    APIRET open() override;
    void close() override;
    // FDGETPRM, after a read of the first sector when the driver has not yet
    // found the disk's format; a disk whose format it cannot find is unformatted.
    APIRET queryParameters(BIOSPARAMETERBLOCK& bpb) override;
    // FDSETPRM: the driver keeps the geometry until the disk is changed.
    APIRET setParameters(const BIOSPARAMETERBLOCK& bpb) override;
    // FDFMTBEG before the first track of an open, FDFMTTRK for the track, then
    // the track read back; FDFMTEND when the drive is closed. The driver
    // numbers the sectors itself, so the ids must be 1 to n.
    APIRET formatTrack(const FormatRequest& request) override;
    std::string describe() const override;

private:
    FloppyDriveKind kind_ = FloppyDriveKind::ThreeHalf;
    bool formatting_ = false;
};

}  // namespace dos::drives
