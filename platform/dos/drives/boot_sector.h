// The parameter block a formatted diskette carries in its boot sector, read
// back into the drive's parameter block.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "platform/dos/devices.h"

namespace dos::drives {

// Byte offsets of the fields in a boot sector.
namespace boot {
constexpr std::size_t Jump = 0;
constexpr std::size_t BytesPerSector = 11;
constexpr std::size_t SectorsPerCluster = 13;
constexpr std::size_t ReservedSectors = 14;
constexpr std::size_t FatCount = 16;
constexpr std::size_t RootEntries = 17;
constexpr std::size_t TotalSectors = 19;
constexpr std::size_t MediaDescriptor = 21;
constexpr std::size_t SectorsPerFat = 22;
constexpr std::size_t SectorsPerTrack = 24;
constexpr std::size_t Heads = 26;
constexpr std::size_t HiddenSectors = 28;
constexpr std::size_t LargeTotalSectors = 32;
constexpr std::size_t Size = 36;  // bytes that must be present to read the block
}  // namespace boot

// The block, when the sector holds a plausible one: a jump instruction first,
// a sector size of 128 to 4096 bytes (a power of two), 1 to 63 sectors per
// track, 1 to 255 heads, and a sector count that is a whole number of
// cylinders (at most 65535) and no larger than `largestMediumBytes`.
// Otherwise nothing.
std::optional<BIOSPARAMETERBLOCK> parameterBlockFromBootSector(std::span<const BYTE> sector,
                                                               std::uint64_t largestMediumBytes);

// Writes the block's fields into a boot sector (for fixtures and tests).
void writeParameterBlockToBootSector(const BIOSPARAMETERBLOCK& bpb, std::span<BYTE> sector);

}  // namespace dos::drives
