// The standard PC diskette formats, 160K to 2.88M: what a medium of a given
// size is taken to be when nothing else says, and the parameter block that
// describes it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/dos/devices.h"

namespace dos::drives {

struct StandardFormat {
    const char* name;  // "1.44M"
    USHORT kilobytes;  // capacity in KiB
    USHORT cylinders;
    USHORT heads;
    USHORT sectorsPerTrack;  // of 512 bytes
    BYTE mediaDescriptor;
    BYTE sectorsPerCluster;
    USHORT rootEntries;
    USHORT sectorsPerFat;
    BYTE deviceType;  // DEVTYPE_*
};

std::span<const StandardFormat> standardFormats();

// The format of exactly this many bytes, or nullptr.
const StandardFormat* formatOfSize(std::uint64_t bytes);
// The format of a capacity as the configuration spells it ("1.44M", "1440K",
// "720k", "1440"), or nullptr.
const StandardFormat* FormatNamed(std::string_view name);
// The format with this geometry (512-byte sectors), or nullptr.
const StandardFormat* formatOfGeometry(USHORT cylinders, USHORT heads, USHORT sectorsPerTrack);
// 1.44M, the capacity of a drive that is told none.
const StandardFormat& DefaultFormat();

// A freshly formatted medium of this format, as a parameter block.
BIOSPARAMETERBLOCK ParameterBlockOf(const StandardFormat& format);

}  // namespace dos::drives
