/*
 * Has planTrack turn each request into runs_ and passes those runs to the device, so a request
 * that fails planning never reaches the medium.
 */
#include "platform/dos/drives/block_device_drive.h"

#include <utility>

namespace dos::drives {

BlockDeviceDrive::BlockDeviceDrive(std::string devicePath) : path_(std::move(devicePath))
{
}

APIRET BlockDeviceDrive::readTrack(const TrackRequest& request, BYTE* data)
{
    if (APIRET rc = planTrack(request))
        return rc;
    return device_.readRuns(runs_, data, DiskOperation::Read);
}

APIRET BlockDeviceDrive::writeTrack(const TrackRequest& request, const BYTE* data)
{
    // Tested before planning, so a protected medium is reported even for a bad request.
    if (device_.writeProtected())
        return ERROR_WRITE_PROTECT;
    if (APIRET rc = planTrack(request))
        return rc;
    return device_.writeRuns(runs_, data);
}

}  // namespace dos::drives
