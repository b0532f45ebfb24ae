// A medium held in memory, sectors back to back: the blank disk of a folder
// drive and the disk of the test drive.
#pragma once

#include <vector>

#include "platform/dos/drives/track_geometry.h"

namespace dos::drives {

class MemoryDisk {
public:
    // A freshly formatted medium: every byte 0xF6.
    explicit MemoryDisk(const BIOSPARAMETERBLOCK& bpb);

    const BIOSPARAMETERBLOCK& parameters() const { return bpb_; }
    const Geometry& geometry() const { return geometry_; }
    std::vector<BYTE>& bytes() { return bytes_; }
    const std::vector<BYTE>& bytes() const { return bytes_; }

    // New parameters: the medium is resized; what it held is left undefined
    // until it is formatted or written.
    void setParameters(const BIOSPARAMETERBLOCK& bpb);

    APIRET readTrack(const TrackRequest& request, BYTE* data) const;
    APIRET writeTrack(const TrackRequest& request, const BYTE* data);
    APIRET formatTrack(const FormatRequest& request);

private:
    BIOSPARAMETERBLOCK bpb_;
    Geometry geometry_;
    std::vector<BYTE> bytes_;
    mutable std::vector<ByteRun> runs_;
};

}  // namespace dos::drives
