#include "platform/dos/drives/boot_sector.h"

#include <bit>

#include "platform/dos/drives/standard_formats.h"
#include "platform/dos/drives/track_geometry.h"

namespace dos::drives {

namespace {

USHORT Read16(std::span<const BYTE> s, std::size_t at)
{
    return static_cast<USHORT>(s[at] | (s[at + 1] << 8));
}

ULONG Read32(std::span<const BYTE> s, std::size_t at)
{
    return ULONG{s[at]} | (ULONG{s[at + 1]} << 8) | (ULONG{s[at + 2]} << 16) |
           (ULONG{s[at + 3]} << 24);
}

void Write16(std::span<BYTE> s, std::size_t at, USHORT v)
{
    s[at] = static_cast<BYTE>(v);
    s[at + 1] = static_cast<BYTE>(v >> 8);
}

void Write32(std::span<BYTE> s, std::size_t at, ULONG v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<BYTE>(v >> (8 * i));
}

bool StartsWithJump(std::span<const BYTE> s)
{
    return s[boot::Jump] == 0xEB || s[boot::Jump] == 0xE9;
}

}  // namespace

std::optional<BIOSPARAMETERBLOCK> ParameterBlockFromBootSector(std::span<const BYTE> s,
                                                               std::uint64_t mediumBytes)
{
    if (s.size() < boot::Size || !StartsWithJump(s))
        return std::nullopt;
    BIOSPARAMETERBLOCK bpb{};
    bpb.bytesPerSector = Read16(s, boot::BytesPerSector);
    bpb.sectorsPerCluster = s[boot::SectorsPerCluster];
    bpb.reservedSectors = Read16(s, boot::ReservedSectors);
    bpb.fatCount = s[boot::FatCount];
    bpb.rootEntries = Read16(s, boot::RootEntries);
    bpb.totalSectors = Read16(s, boot::TotalSectors);
    bpb.mediaDescriptor = s[boot::MediaDescriptor];
    bpb.sectorsPerFat = Read16(s, boot::SectorsPerFat);
    bpb.sectorsPerTrack = Read16(s, boot::SectorsPerTrack);
    bpb.heads = Read16(s, boot::Heads);
    bpb.hiddenSectors = Read32(s, boot::HiddenSectors);
    bpb.largeTotalSectors = bpb.totalSectors == 0 ? Read32(s, boot::LargeTotalSectors) : 0;

    const USHORT bps = bpb.bytesPerSector;
    if (bps < 128 || bps > 4096 || !std::has_single_bit(bps))
        return std::nullopt;
    if (bpb.sectorsPerTrack < 1 || bpb.sectorsPerTrack > 63 || bpb.heads < 1 || bpb.heads > 255)
        return std::nullopt;
    const ULONG total = TotalSectorsOf(bpb);
    const ULONG perCylinder = ULONG{bpb.sectorsPerTrack} * bpb.heads;
    if (total == 0 || total % perCylinder != 0 || total / perCylinder > 0xFFFF)
        return std::nullopt;
    if (std::uint64_t{total} * bps > mediumBytes)
        return std::nullopt;
    bpb.cylinders = static_cast<USHORT>(total / perCylinder);

    const StandardFormat* known = bps == 512 ? FormatOfGeometry(bpb.cylinders, bpb.heads,
                                                                bpb.sectorsPerTrack)
                                             : nullptr;
    bpb.deviceType = known ? known->deviceType : DEVTYPE_35_HD;
    bpb.deviceAttributes = DEVATTR_CHANGELINE;
    return bpb;
}

void WriteParameterBlockToBootSector(const BIOSPARAMETERBLOCK& bpb, std::span<BYTE> s)
{
    s[0] = 0xEB;
    s[1] = 0x3C;
    s[2] = 0x90;
    Write16(s, boot::BytesPerSector, bpb.bytesPerSector);
    s[boot::SectorsPerCluster] = bpb.sectorsPerCluster;
    Write16(s, boot::ReservedSectors, bpb.reservedSectors);
    s[boot::FatCount] = bpb.fatCount;
    Write16(s, boot::RootEntries, bpb.rootEntries);
    Write16(s, boot::TotalSectors, bpb.totalSectors);
    s[boot::MediaDescriptor] = bpb.mediaDescriptor;
    Write16(s, boot::SectorsPerFat, bpb.sectorsPerFat);
    Write16(s, boot::SectorsPerTrack, bpb.sectorsPerTrack);
    Write16(s, boot::Heads, bpb.heads);
    Write32(s, boot::HiddenSectors, bpb.hiddenSectors);
    Write32(s, boot::LargeTotalSectors, bpb.largeTotalSectors);
}

}  // namespace dos::drives
