#include "platform/dos/drives/floppy_geometry.h"

#include "platform/dos/drives/standard_formats.h"
#include "platform/dos/drives/track_geometry.h"
#include "platform/dos/result_codes.h"

namespace dos::drives {

namespace {

constexpr ULONG DriverUnit = 512;

// Controller settings by the bytes a track holds: gap 1, data rate, step and
// head-unload times, gap 2 (the values of the driver's own standard formats).
struct TrackClass {
    ULONG maximumTrackBytes;
    unsigned char gap, rate, spec1, formatGap;
};

constexpr TrackClass DoubleDensity{10 * 512, 0x2A, 0x02, 0xDF, 0x50};
constexpr TrackClass DoubleDensityAt360Rpm{10 * 512, 0x23, 0x01, 0xDF, 0x50};
constexpr TrackClass HighDensityFiveQuarter{15 * 512, 0x1B, 0x00, 0xDF, 0x54};
constexpr TrackClass HighDensity{18 * 512, 0x1B, 0x00, 0xCF, 0x6C};
constexpr TrackClass HighDensityTight{21 * 512, 0x1C, 0x00, 0xCF, 0x0C};
constexpr TrackClass ExtraDensity{36 * 512, 0x1B, 0x43, 0xAF, 0x54};

// The most a drive of each kind holds. The track lengths are those of the
// longest formats the classes above lay down at the drive's fastest rate.
struct DriveLimits {
    FloppyDriveKind kind;
    ULONG maximumTrackBytes;
    USHORT maximumCylinders;
};

constexpr DriveLimits Limits[] = {
    {FloppyDriveKind::FiveQuarterDD, 10 * 512, 42},  // 250 kbit/s, 40 tracks and a little
    {FloppyDriveKind::FiveQuarterHD, 15 * 512, 83},  // 500 kbit/s at 360 rpm
    {FloppyDriveKind::ThreeHalfDD, 10 * 512, 83},    // 250 kbit/s
    {FloppyDriveKind::ThreeHalfHD, 21 * 512, 83},    // 500 kbit/s
    {FloppyDriveKind::ThreeHalfED, 36 * 512, 83},    // 1 Mbit/s
};

constexpr USHORT MaximumHeads = 2;

const DriveLimits& limitsOf(FloppyDriveKind kind)
{
    for (const DriveLimits& l : Limits)
        if (l.kind == kind)
            return l;
    return Limits[3];
}

const TrackClass* classOfTrack(ULONG trackBytes, FloppyDriveKind kind)
{
    // Must stay in ascending order of maximumTrackBytes, since the first class that fits is taken:
    // 9 sectors of 512 bytes make 4608 and get double density, while 18 make 9216, exceed the 5120
    // and 7680 limits and get HighDensity.
    const TrackClass* classes[] = {kind == FloppyDriveKind::FiveQuarterHD ? &DoubleDensityAt360Rpm
                                                                          : &DoubleDensity,
                                   &HighDensityFiveQuarter, &HighDensity, &HighDensityTight, &ExtraDensity};
    for (const TrackClass* c : classes)
        if (trackBytes <= c->maximumTrackBytes)
            return c;
    return nullptr;
}

unsigned char sizeCodeBits(int sizeCode)
{
    // Size code 2 gives 0, 3 gives 0x08, and 0 wraps through the mask to 6 and gives 0x30. No rate
    // in the table uses these bits, so the two can be ORed.
    return static_cast<unsigned char>(((sizeCode - 2) & 7) << 3);
}

}  // namespace

FloppyDriveKind floppyDriveKindFromName(std::string_view name)
{
    if (name.starts_with('d'))
        return FloppyDriveKind::FiveQuarterDD;
    if (name.starts_with('h'))
        return FloppyDriveKind::FiveQuarterHD;
    if (name.starts_with('D'))
        return FloppyDriveKind::ThreeHalfDD;
    if (name.starts_with('E'))
        return FloppyDriveKind::ThreeHalfED;
    return FloppyDriveKind::ThreeHalfHD;
}

bool driveHolds(FloppyDriveKind kind, const Geometry& g)
{
    const DriveLimits& limits = limitsOf(kind);
    return isUsable(g) && g.trackBytes() <= limits.maximumTrackBytes && g.heads <= MaximumHeads &&
           g.cylinders <= limits.maximumCylinders;
}

BIOSPARAMETERBLOCK parameterBlockFromFloppy(const floppy_struct& floppy)
{
    const ULONG sectorSize = FD_SECTSIZE(&floppy);
    const ULONG total = floppy.size * DriverUnit / sectorSize;
    const auto perTrack = static_cast<USHORT>(floppy.sect * DriverUnit / sectorSize);
    const auto heads = static_cast<USHORT>(floppy.head);
    const auto cylinders = static_cast<USHORT>(floppy.track);

    // The lookup is not given the sector size, so it is tried only for 512-byte sectors.
    const StandardFormat* known =
        sectorSize == DriverUnit ? formatOfGeometry(cylinders, heads, perTrack) : nullptr;
    BIOSPARAMETERBLOCK bpb = known ? ParameterBlockOf(*known) : BIOSPARAMETERBLOCK{};
    bpb.bytesPerSector = static_cast<USHORT>(sectorSize);
    bpb.totalSectors = total <= 0xFFFF ? static_cast<USHORT>(total) : 0;
    bpb.largeTotalSectors = total <= 0xFFFF ? 0 : total;
    bpb.sectorsPerTrack = perTrack;
    bpb.heads = heads;
    bpb.cylinders = cylinders;
    if (!known) {
        bpb.sectorsPerCluster = 1;
        bpb.reservedSectors = 1;
        bpb.fatCount = 2;
        bpb.mediaDescriptor = 0xF0;
        bpb.deviceType = DEVTYPE_35_HD;
        bpb.deviceAttributes = DEVATTR_CHANGELINE;
    }
    return bpb;
}

APIRET floppyFromParameterBlock(const BIOSPARAMETERBLOCK& bpb, FloppyDriveKind kind, floppy_struct& floppy)
{
    const Geometry g = geometryOf(bpb);
    const int sizeCode = SizeCodeOf(g.bytesPerSector);
    if (sizeCode < 0 || !driveHolds(kind, g))
        return ERROR_INVALID_PARAMETER;
    const ULONG trackBytes = g.trackBytes();
    const std::uint64_t totalBytes = g.capacity();
    if (trackBytes % DriverUnit != 0 || totalBytes % DriverUnit != 0)
        return ERROR_INVALID_PARAMETER;
    const TrackClass* track = classOfTrack(trackBytes, kind);
    if (!track)
        return ERROR_INVALID_PARAMETER;

    floppy = floppy_struct{};
    floppy.size = static_cast<unsigned>(totalBytes / DriverUnit);
    floppy.sect = trackBytes / DriverUnit;
    floppy.head = g.heads;
    floppy.track = g.cylinders;
    // Media of 40 cylinders in an 80-track drive are read with double steps.
    floppy.stretch = (g.cylinders <= 42 && kind != FloppyDriveKind::FiveQuarterDD) ? FD_STRETCH : 0;
    floppy.gap = track->gap;
    floppy.rate = static_cast<unsigned char>(track->rate | sizeCodeBits(sizeCode));
    floppy.spec1 = track->spec1;
    floppy.fmt_gap = track->formatGap;
    return NO_ERROR;
}

}  // namespace dos::drives
