/*
 * Holds one constant table of diskette formats, finds rows in it by byte size, name or geometry,
 * and builds a parameter block from a row. The lookups go through the table from the top and
 * return a pointer to the row itself, which stays valid for the whole run, or nullptr when no row
 * matches exactly.
 */
#include "platform/dos/drives/standard_formats.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/base/ascii.h"

namespace dos::drives {

namespace {

constexpr USHORT SectorBytes = 512;

// name, KiB, cylinders, heads, sectors, media, sectors/cluster, root entries,
// sectors/FAT, device type
constexpr std::array<StandardFormat, 8> Formats{{
    {"160K", 160, 40, 1, 8, 0xFE, 1, 64, 1, DEVTYPE_48TPI},
    {"180K", 180, 40, 1, 9, 0xFC, 1, 64, 2, DEVTYPE_48TPI},
    {"320K", 320, 40, 2, 8, 0xFF, 2, 112, 1, DEVTYPE_48TPI},
    {"360K", 360, 40, 2, 9, 0xFD, 2, 112, 2, DEVTYPE_48TPI},
    {"720K", 720, 80, 2, 9, 0xF9, 2, 112, 3, DEVTYPE_35},
    {"1.2M", 1200, 80, 2, 15, 0xF9, 1, 224, 7, DEVTYPE_96TPI},
    {"1.44M", 1440, 80, 2, 18, 0xF0, 1, 224, 9, DEVTYPE_35_HD},
    {"2.88M", 2880, 80, 2, 36, 0xF0, 2, 240, 9, DEVTYPE_35_ED},
}};

std::string Lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), ascii::toLower);
    return out;
}

}  // namespace

std::span<const StandardFormat> standardFormats()
{
    return Formats;
}

const StandardFormat* formatOfSize(std::uint64_t bytes)
{
    // 1,474,560 bytes are 1440 * 1024 and give the 1.44M row; one byte more gives nullptr.
    for (const StandardFormat& f : Formats)
        if (std::uint64_t{f.kilobytes} * 1024 == bytes)
            return &f;
    return nullptr;
}

const StandardFormat* FormatNamed(std::string_view name)
{
    const std::string wanted = Lowered(name);
    for (const StandardFormat& f : Formats) {
        const std::string kib = std::to_string(f.kilobytes);
        // Each row answers to three spellings in either case: once lowered, "1.44m", "1440" and
        // "1440k" all find the same row.
        if (wanted == Lowered(f.name) || wanted == kib || wanted == kib + "k")
            return &f;
    }
    return nullptr;
}

// All three numbers are needed: 360K and 720K both have 2 heads and 9 sectors and differ here only
// by 40 against 80 cylinders.
const StandardFormat* formatOfGeometry(USHORT cylinders, USHORT heads, USHORT sectorsPerTrack)
{
    for (const StandardFormat& f : Formats)
        if (f.cylinders == cylinders && f.heads == heads && f.sectorsPerTrack == sectorsPerTrack)
            return &f;
    return nullptr;
}

const StandardFormat& DefaultFormat()
{
    // A position in Formats: rows added or moved before 1.44M require a new index.
    return Formats[6];
}

BIOSPARAMETERBLOCK ParameterBlockOf(const StandardFormat& f)
{
    BIOSPARAMETERBLOCK bpb{};
    bpb.bytesPerSector = SectorBytes;
    bpb.sectorsPerCluster = f.sectorsPerCluster;
    bpb.reservedSectors = 1;
    bpb.fatCount = 2;
    bpb.rootEntries = f.rootEntries;
    // For 1.44M, 80 * 2 * 18 gives 2880 sectors; the largest row gives 5760, so the cast loses
    // nothing.
    bpb.totalSectors = static_cast<USHORT>(ULONG{f.cylinders} * f.heads * f.sectorsPerTrack);
    bpb.mediaDescriptor = f.mediaDescriptor;
    bpb.sectorsPerFat = f.sectorsPerFat;
    bpb.sectorsPerTrack = f.sectorsPerTrack;
    bpb.heads = f.heads;
    bpb.cylinders = f.cylinders;
    bpb.deviceType = f.deviceType;
    bpb.deviceAttributes = DEVATTR_CHANGELINE;
    return bpb;
}

}  // namespace dos::drives
