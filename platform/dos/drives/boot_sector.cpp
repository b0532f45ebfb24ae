/*
 * Converts between the little-endian fields of a boot sector and a parameter block. Reading copies
 * the fields out first and then refuses the block unless sector size, track, heads and total fit
 * together; only then is the cylinder count derived, as the sector has no field for it. Writing
 * uses the same offsets but checks nothing, so its caller must supply at least boot::Size bytes.
 */
#include "platform/dos/drives/boot_sector.h"

#include <bit>

#include "platform/dos/drives/standard_formats.h"
#include "platform/dos/drives/track_geometry.h"

namespace dos::drives {

namespace {

USHORT read16(std::span<const BYTE> s, std::size_t at)
{
    // Low byte first, whatever the host's order: 0x00 0x02 gives 512.
    return static_cast<USHORT>(s[at] | (s[at + 1] << 8));
}

ULONG read32(std::span<const BYTE> s, std::size_t at)
{
    // Each byte is widened before its shift, so a top byte of 0x80 or more is not shifted into the
    // sign bit of an int.
    return ULONG{s[at]} | (ULONG{s[at + 1]} << 8) | (ULONG{s[at + 2]} << 16) | (ULONG{s[at + 3]} << 24);
}

void write16(std::span<BYTE> s, std::size_t at, USHORT v)
{
    s[at] = static_cast<BYTE>(v);
    s[at + 1] = static_cast<BYTE>(v >> 8);
}

void write32(std::span<BYTE> s, std::size_t at, ULONG v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<BYTE>(v >> (8 * i));
}

bool startsWithJump(std::span<const BYTE> s)
{
    return s[boot::Jump] == 0xEB || s[boot::Jump] == 0xE9;
}

}  // namespace

std::optional<BIOSPARAMETERBLOCK> parameterBlockFromBootSector(std::span<const BYTE> s,
                                                               std::uint64_t largestMediumBytes)
{
    if (s.size() < boot::Size || !startsWithJump(s))
        return std::nullopt;
    BIOSPARAMETERBLOCK bpb{};
    bpb.bytesPerSector = read16(s, boot::BytesPerSector);
    bpb.sectorsPerCluster = s[boot::SectorsPerCluster];
    bpb.reservedSectors = read16(s, boot::ReservedSectors);
    bpb.fatCount = s[boot::FatCount];
    bpb.rootEntries = read16(s, boot::RootEntries);
    bpb.totalSectors = read16(s, boot::TotalSectors);
    bpb.mediaDescriptor = s[boot::MediaDescriptor];
    bpb.sectorsPerFat = read16(s, boot::SectorsPerFat);
    bpb.sectorsPerTrack = read16(s, boot::SectorsPerTrack);
    bpb.heads = read16(s, boot::Heads);
    bpb.hiddenSectors = read32(s, boot::HiddenSectors);
    // The 32-bit count matters only when the 16-bit one is zero; otherwise whatever the sector
    // holds there is ignored.
    bpb.largeTotalSectors = bpb.totalSectors == 0 ? read32(s, boot::LargeTotalSectors) : 0;

    const USHORT bps = bpb.bytesPerSector;
    if (bps < 128 || bps > 4096 || !std::has_single_bit(bps))
        return std::nullopt;
    // Also guards the division below: perCylinder is at least 1 and at most 63 * 255 = 16065.
    if (bpb.sectorsPerTrack < 1 || bpb.sectorsPerTrack > 63 || bpb.heads < 1 || bpb.heads > 255)
        return std::nullopt;
    const ULONG total = totalSectorsOf(bpb);
    const ULONG perCylinder = ULONG{bpb.sectorsPerTrack} * bpb.heads;
    // With 18 sectors and 2 heads, 2880 sectors make 80 cylinders, while 2881 leave a remainder
    // and are refused.
    if (total == 0 || total % perCylinder != 0 || total / perCylinder > 0xFFFF)
        return std::nullopt;
    // Multiplied in 64 bits, because a 32-bit sector count times the sector size can overflow 32
    // bits.
    if (std::uint64_t{total} * bps > largestMediumBytes)
        return std::nullopt;
    bpb.cylinders = static_cast<USHORT>(total / perCylinder);

    // Only 512-byte sectors are looked up; any other size, or an unlisted geometry, falls back to
    // DEVTYPE_35_HD.
    const StandardFormat* known =
        bps == 512 ? formatOfGeometry(bpb.cylinders, bpb.heads, bpb.sectorsPerTrack) : nullptr;
    bpb.deviceType = known ? known->deviceType : DEVTYPE_35_HD;
    bpb.deviceAttributes = DEVATTR_CHANGELINE;
    return bpb;
}

void writeParameterBlockToBootSector(const BIOSPARAMETERBLOCK& bpb, std::span<BYTE> s)
{
    // The jump comes first because the reader refuses a sector without one.
    s[0] = 0xEB;
    s[1] = 0x3C;
    s[2] = 0x90;
    write16(s, boot::BytesPerSector, bpb.bytesPerSector);
    s[boot::SectorsPerCluster] = bpb.sectorsPerCluster;
    write16(s, boot::ReservedSectors, bpb.reservedSectors);
    s[boot::FatCount] = bpb.fatCount;
    write16(s, boot::RootEntries, bpb.rootEntries);
    write16(s, boot::TotalSectors, bpb.totalSectors);
    s[boot::MediaDescriptor] = bpb.mediaDescriptor;
    write16(s, boot::SectorsPerFat, bpb.sectorsPerFat);
    write16(s, boot::SectorsPerTrack, bpb.sectorsPerTrack);
    write16(s, boot::Heads, bpb.heads);
    write32(s, boot::HiddenSectors, bpb.hiddenSectors);
    write32(s, boot::LargeTotalSectors, bpb.largeTotalSectors);
}

}  // namespace dos::drives
