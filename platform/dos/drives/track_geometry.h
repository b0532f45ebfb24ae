// The geometry of a medium and where a track's sectors lie in a linear image
// of it (cylinder after cylinder, head after head, sector 1 first), shared by
// every back end that keeps a medium as sectors back to back.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dos/drives/drive.h"

namespace dos::drives {

constexpr BYTE FormatFillByte = 0xF6;

struct Geometry {
    USHORT bytesPerSector = 0;
    USHORT sectorsPerTrack = 0;
    USHORT heads = 0;
    USHORT cylinders = 0;
    ULONG totalSectors = 0;

    std::uint64_t capacity() const { return std::uint64_t{bytesPerSector} * totalSectors; }
    ULONG trackBytes() const { return ULONG{bytesPerSector} * sectorsPerTrack; }
    ULONG trackCount() const { return ULONG{cylinders} * heads; }
    std::uint64_t trackOffset(USHORT cylinder, USHORT head) const
    {
        return (std::uint64_t{cylinder} * heads + head) * trackBytes();
    }
    bool operator==(const Geometry&) const = default;
};

// The total-sector count of a block: the 16-bit field, or the 32-bit one when
// that is 0.
ULONG totalSectorsOf(const BIOSPARAMETERBLOCK& bpb);
Geometry geometryOf(const BIOSPARAMETERBLOCK& bpb);
// Every track lies inside the capacity, and no count is zero.
bool isUsable(const Geometry& geometry);

// Size code of a sector size (128 -> 0 ... 1024 -> 3); -1 for any other size.
int SizeCodeOf(USHORT bytesPerSector);

// A stretch of the linear image that a request moves in one piece.
struct ByteRun {
    std::uint64_t mediumOffset;
    ULONG bufferOffset;
    ULONG length;
};

// The runs of a track request, adjacent sectors joined. A track outside the
// geometry, a sector id outside 1 to sectors-per-track or a size other than
// the medium's gives ERROR_SECTOR_NOT_FOUND, as a drive that cannot find the
// sector would.
APIRET planTrackTransfer(const Geometry& geometry, const TrackRequest& request, std::vector<ByteRun>& runs);

// A format request that a medium of this geometry can hold as sectors back to
// back: the track inside the geometry, every id 1 to n once, the id fields
// naming this track and the medium's size code. Otherwise
// ERROR_INVALID_PARAMETER (or ERROR_SECTOR_NOT_FOUND for a track outside).
APIRET checkFormatRequest(const Geometry& geometry, const FormatRequest& request);

}  // namespace dos::drives
