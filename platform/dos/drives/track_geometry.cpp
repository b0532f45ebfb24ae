/*
 * Derives geometries from parameter blocks and checks track requests against them by arithmetic
 * alone, without touching a medium. Transfers become byte runs in a linear image, while format
 * requests are only accepted or refused. Both kinds are first checked for a track inside the
 * geometry.
 */
#include "platform/dos/drives/track_geometry.h"

namespace dos::drives {

ULONG totalSectorsOf(const BIOSPARAMETERBLOCK& bpb)
{
    return bpb.totalSectors != 0 ? bpb.totalSectors : bpb.largeTotalSectors;
}

Geometry geometryOf(const BIOSPARAMETERBLOCK& bpb)
{
    return Geometry{bpb.bytesPerSector, bpb.sectorsPerTrack, bpb.heads, bpb.cylinders, totalSectorsOf(bpb)};
}

bool isUsable(const Geometry& g)
{
    if (g.bytesPerSector == 0 || g.sectorsPerTrack == 0 || g.heads == 0 || g.cylinders == 0)
        return false;
    // The product is taken in 64 bits so that it cannot wrap. With 80 cylinders, 2 heads and 18
    // sectors it is 2880, so a total of 2880 passes and 2879 does not.
    return std::uint64_t{g.trackCount()} * g.sectorsPerTrack <= g.totalSectors;
}

int SizeCodeOf(USHORT bytesPerSector)
{
    switch (bytesPerSector) {
    case 128:
        return 0;
    case 256:
        return 1;
    case 512:
        return 2;
    case 1024:
        return 3;
    default:
        return -1;
    }
}

namespace {

bool trackInside(const Geometry& g, USHORT cylinder, USHORT head)
{
    // Both numbers count from 0, so 80 cylinders allow 0 to 79.
    return cylinder < g.cylinders && head < g.heads;
}

}  // namespace

APIRET planTrackTransfer(const Geometry& g, const TrackRequest& request, std::vector<ByteRun>& runs)
{
    runs.clear();
    if (!trackInside(g, request.cylinder, request.head))
        return ERROR_SECTOR_NOT_FOUND;
    const std::uint64_t track = g.trackOffset(request.cylinder, request.head);
    ULONG bufferOffset = 0;
    for (const SectorId& sector : request.sectors) {
        // A refusal can leave the runs of earlier sectors in the vector, so use them only after
        // NO_ERROR.
        if (sector.number < 1 || sector.number > g.sectorsPerTrack || sector.size != g.bytesPerSector)
            return ERROR_SECTOR_NOT_FOUND;
        std::uint64_t offset = track + std::uint64_t{sector.number - 1u} * g.bytesPerSector;
        // Sectors join only when they follow each other in the request as well as on the medium.
        // With 512-byte sectors, 1, 2, 3 give one run of 1536 bytes, but 1, 3, 2 give three runs.
        if (!runs.empty() && runs.back().mediumOffset + runs.back().length == offset)
            runs.back().length += sector.size;
        else
            runs.push_back(ByteRun{offset, bufferOffset, sector.size});
        bufferOffset += sector.size;
    }
    return NO_ERROR;
}

APIRET checkFormatRequest(const Geometry& g, const FormatRequest& request)
{
    if (!trackInside(g, request.cylinder, request.head))
        return ERROR_SECTOR_NOT_FOUND;
    if (request.sectors.size() != g.sectorsPerTrack)
        return ERROR_INVALID_PARAMETER;
    const int sizeCode = SizeCodeOf(g.bytesPerSector);
    // One slot more than there are sectors lets ids 1 to n index directly. As the entry count
    // equals n, refusing duplicates also proves that no id is left out.
    std::vector<bool> seen(g.sectorsPerTrack + 1u, false);
    for (const TRACKFORMATENTRY& entry : request.sectors) {
        if (entry.cylinder != static_cast<BYTE>(request.cylinder) ||
            entry.head != static_cast<BYTE>(request.head) || entry.sizeCode != sizeCode)
            return ERROR_INVALID_PARAMETER;
        if (entry.sectorId < 1 || entry.sectorId > g.sectorsPerTrack || seen[entry.sectorId])
            return ERROR_INVALID_PARAMETER;
        seen[entry.sectorId] = true;
    }
    return NO_ERROR;
}

}  // namespace dos::drives
