// A drive on a whole device node that presents the medium as sectors back to
// back: its tracks move as runs of the device's bytes. The back ends on it
// differ in how they learn and set the geometry, and in formatting.
#pragma once

#include <string>

#include "platform/dos/drives/block_device.h"
#include "platform/dos/drives/linear_medium_drive.h"

namespace dos::drives {

class BlockDeviceDrive : public LinearMediumDrive {
public:
    APIRET readTrack(const TrackRequest& request, BYTE* data) override;
    APIRET writeTrack(const TrackRequest& request, const BYTE* data) override;

protected:
    explicit BlockDeviceDrive(std::string devicePath);

    std::string path_;
    BlockDevice device_;
};

}  // namespace dos::drives
