#include "platform/dos/drives/floppy_boot_geometry.h"

#include <cstdint>
#include <limits>

#include "platform/dos/drives/boot_sector.h"

namespace dos::drives {

BootSectorGeometry geometryNamedByBootSector(std::span<const BYTE> sector, FloppyDriveKind kind)
{
    // Any size is read here: a block that names more than the drive holds is
    // still what the disk says it is, and is refused as such.
    const auto named = parameterBlockFromBootSector(sector, std::numeric_limits<std::uint64_t>::max());
    if (!named)
        return {};
    const bool holds = SizeCodeOf(named->bytesPerSector) >= 0 && driveHolds(kind, geometryOf(*named));
    return {holds ? BootSectorVerdict::Holdable : BootSectorVerdict::BeyondTheDrive, *named};
}

std::string describeGeometry(const Geometry& g)
{
    return std::to_string(g.cylinders) + "x" + std::to_string(g.heads) + "x" +
           std::to_string(g.sectorsPerTrack) + "x" + std::to_string(g.bytesPerSector);
}

}  // namespace dos::drives
