// What the boot sector of a diskette says its geometry is, judged against the
// drive it is in. The floppy driver guesses a disk's format from the first
// sector alone, so a disk of 21 sectors a track reads as one of 18 and a disk
// of 82 cylinders as one of 80; the disk's own boot sector tells the truth.
#pragma once

#include <span>
#include <string>

#include "platform/dos/devices.h"
#include "platform/dos/drives/floppy_geometry.h"

namespace dos::drives {

enum class BootSectorVerdict {
    NamesNone,       // no plausible parameter block: the driver's guess stands
    Holdable,        // a geometry this drive can read
    BeyondTheDrive,  // a geometry, but one this drive cannot hold
};

struct BootSectorGeometry {
    BootSectorVerdict verdict = BootSectorVerdict::NamesNone;
    BIOSPARAMETERBLOCK bpb{};  // what the boot sector names, unless NamesNone
};

BootSectorGeometry geometryNamedByBootSector(std::span<const BYTE> sector, FloppyDriveKind kind);

// "80x2x21x512": cylinders, heads, sectors per track, bytes per sector.
std::string describeGeometry(const Geometry& geometry);

}  // namespace dos::drives
