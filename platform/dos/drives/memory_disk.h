// A medium held in memory, sectors back to back: the blank disk of a folder
// drive and the disk of the test drive.
#pragma once

#include <vector>

#include "platform/dos/drives/track_geometry.h"

namespace dos::drives {

class MemoryDisk {
public:
    // A freshly formatted medium: every byte 0xF6. Its bytes are made on
    // first use: a folder drive holds a blank of up to 2.88 MB from the
    // moment the drives are listed, which is at every start, and most never
    // take a track.
    explicit MemoryDisk(const BIOSPARAMETERBLOCK& bpb);

    const BIOSPARAMETERBLOCK& parameters() const { return bpb_; }
    const Geometry& geometry() const { return geometry_; }
    std::vector<BYTE>& bytes() { return made(); }
    const std::vector<BYTE>& bytes() const { return made(); }

    // New parameters: the medium is resized; what it held is left undefined
    // until it is formatted or written.
    void setParameters(const BIOSPARAMETERBLOCK& bpb);

    APIRET readTrack(const TrackRequest& request, BYTE* data) const;
    APIRET writeTrack(const TrackRequest& request, const BYTE* data);
    APIRET formatTrack(const FormatRequest& request);

private:
    std::vector<BYTE>& made() const;

    BIOSPARAMETERBLOCK bpb_;
    Geometry geometry_;
    mutable std::vector<BYTE> bytes_;  // empty until first use, then the whole medium
    mutable std::vector<ByteRun> runs_;
};

}  // namespace dos::drives
