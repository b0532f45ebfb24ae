// Between the Linux floppy driver's geometry (struct floppy_struct, as
// FDGETPRM reports and FDSETPRM takes it) and the platform's parameter block.
// Pure conversions, so they can be tried without a drive.
#pragma once

#include <linux/fd.h>

#include <string_view>

#include "platform/dos/devices.h"
#include "platform/dos/drives/track_geometry.h"

namespace dos::drives {

// What FDGETDRVTYP says the drive is; it decides the data rates the drive
// has, and so how long a track it holds, the data rate of double-density
// media and whether 40-track media need double steps.
enum class FloppyDriveKind {
    FiveQuarterDD,  // "d360": a 40-track 5.25" drive
    FiveQuarterHD,  // "h1200": an 80-track 5.25" drive at 360 rpm
    ThreeHalfDD,    // "D720", "D360": an 80-track 3.5" drive of double density only
    ThreeHalfHD,    // "H1440", and a drive of no known type
    ThreeHalfED,    // "E2880": an 80-track 3.5" drive of extra density
};
FloppyDriveKind floppyDriveKindFromName(std::string_view driveTypeName);

// Whether a medium of this geometry fits a drive of this kind: a track no
// longer than its fastest data rate holds, 1 or 2 heads, and no more
// cylinders than it can step to.
bool driveHolds(FloppyDriveKind kind, const Geometry& geometry);

// The driver counts sizes in 512-byte units whatever the sector size.
BIOSPARAMETERBLOCK parameterBlockFromFloppy(const floppy_struct& floppy);

// ERROR_INVALID_PARAMETER for a sector size other than 128 to 1024 bytes, a
// geometry the drive does not hold, or sizes the driver cannot count.
APIRET floppyFromParameterBlock(const BIOSPARAMETERBLOCK& bpb, FloppyDriveKind kind, floppy_struct& floppy);

}  // namespace dos::drives
