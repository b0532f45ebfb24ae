/*
 * Supplies the geometry that track transfers and formats are planned with, querying the medium
 * only when none is held yet. Transfers leave their byte runs in runs_ for the caller.
 */
#include "platform/dos/drives/linear_medium_drive.h"

namespace dos::drives {

APIRET LinearMediumDrive::sessionGeometry(Geometry& geometry)
{
    if (!geometry_) {
        BIOSPARAMETERBLOCK bpb;
        if (APIRET rc = queryParameters(bpb))
            return rc;
    }
    // Relies on a successful queryParameters() having filled geometry_.
    geometry = *geometry_;
    return NO_ERROR;
}

APIRET LinearMediumDrive::planTrack(const TrackRequest& request)
{
    Geometry g;
    if (APIRET rc = sessionGeometry(g))
        return rc;
    return planTrackTransfer(g, request, runs_);
}

APIRET LinearMediumDrive::checkFormat(const FormatRequest& request, Geometry& geometry)
{
    if (APIRET rc = sessionGeometry(geometry))
        return rc;
    return checkFormatRequest(geometry, request);
}

}  // namespace dos::drives
