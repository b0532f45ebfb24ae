// What every back end that keeps a medium as sectors back to back (a linear
// image) does alike: it learns the medium's geometry once an open and moves a
// track request as byte runs of the image.
#pragma once

#include <optional>
#include <vector>

#include "platform/dos/drives/drive.h"
#include "platform/dos/drives/track_geometry.h"

namespace dos::drives {

class LinearMediumDrive : public Drive {
protected:
    // The geometry of this open: the one last reported or set, else that of
    // queryParameters() now.
    APIRET sessionGeometry(Geometry& geometry);
    // runs_ for the request, by the geometry of this open.
    APIRET planTrack(const TrackRequest& request);
    // The geometry of this open, once the request is found to fit it.
    APIRET checkFormat(const FormatRequest& request, Geometry& geometry);

    // Set by queryParameters() and setParameters(); open() forgets it.
    std::optional<Geometry> geometry_;
    std::vector<ByteRun> runs_;
};

}  // namespace dos::drives
