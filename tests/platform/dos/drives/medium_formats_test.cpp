// What a medium is taken to be: the standard formats by size and by name,
// and the parameter block of a boot sector.
// Fields of the packed parameter blocks are compared by value (unary +): a
// reference to one may be misaligned.
#include <gtest/gtest.h>

#include <array>

#include "platform/dos/drives/boot_sector.h"
#include "platform/dos/drives/standard_formats.h"
#include "platform/dos/drives/track_geometry.h"

using namespace dos::drives;

// Checks the ways a medium becomes a parameter block and then a geometry: by its size in bytes, by
// a configured name, or from the bytes of its first sector. The two lookups hand back a pointer to
// a format, null when nothing matches, and ParameterBlockOf turns that format into a block. The
// boot sector tests make a round trip: bootSectorOf writes a block into a blank sector, and the
// reader must recover it or, once one detail is spoiled, refuse it.
TEST(standardFormats, EachSizeFrom160KTo288MHasItsGeometry)
{
    struct Row {
        std::uint64_t bytes;
        USHORT cylinders, heads, sectors;
        BYTE media;
    };
    const Row rows[] = {
        {163840, 40, 1, 8, 0xFE},  {184320, 40, 1, 9, 0xFC},  {327680, 40, 2, 8, 0xFF},
        {368640, 40, 2, 9, 0xFD},  {737280, 80, 2, 9, 0xF9},  {1228800, 80, 2, 15, 0xF9},
        {1474560, 80, 2, 18, 0xF0}, {2949120, 80, 2, 36, 0xF0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes);
        const StandardFormat* f = formatOfSize(row.bytes);
        ASSERT_NE(f, nullptr);
        BIOSPARAMETERBLOCK bpb = ParameterBlockOf(*f);
        EXPECT_EQ(+bpb.bytesPerSector, 512);
        EXPECT_EQ(+bpb.cylinders, row.cylinders);
        EXPECT_EQ(+bpb.heads, row.heads);
        EXPECT_EQ(+bpb.sectorsPerTrack, row.sectors);
        EXPECT_EQ(+bpb.mediaDescriptor, row.media);
        // Size and geometry must agree to the byte: 80 cylinders x 2 heads x 18 sectors x 512
        // bytes = 1474560.
        EXPECT_EQ(geometryOf(bpb).capacity(), row.bytes);
        EXPECT_TRUE(isUsable(geometryOf(bpb)));
    }
    EXPECT_EQ(formatOfSize(0), nullptr);
    // One sector more than 1.44M matches nothing: the lookup is exact and does not round to the
    // nearest format.
    EXPECT_EQ(formatOfSize(1474560 + 512), nullptr);
}

TEST(standardFormats, TheConfigurationNamesACapacityInAnyOfItsSpellings)
{
    // Addresses are compared, so each spelling must lead to the very entry that DefaultFormat
    // returns, not to an equal copy.
    for (const char* name : {"1.44M", "1.44m", "1440K", "1440k", "1440"})
        EXPECT_EQ(FormatNamed(name), &DefaultFormat()) << name;
    ASSERT_NE(FormatNamed("720K"), nullptr);
    EXPECT_EQ(FormatNamed("720K")->sectorsPerTrack, 9);
    EXPECT_EQ(FormatNamed("1.4M"), nullptr);
    EXPECT_EQ(FormatNamed(""), nullptr);
}

namespace {

// The reader accepts what this returns, so the writer must also supply the jump at byte 0 that the
// "no jump" case wipes out.
std::array<BYTE, 512> bootSectorOf(const BIOSPARAMETERBLOCK& bpb)
{
    std::array<BYTE, 512> sector{};
    writeParameterBlockToBootSector(bpb, sector);
    return sector;
}

}  // namespace

TEST(BootSector, AValidBlockGivesTheMediumsGeometry)
{
    const BIOSPARAMETERBLOCK dd = ParameterBlockOf(*FormatNamed("720K"));
    // The medium holds 1474560 bytes but the block describes only 1440 x 512 = 737280. The block
    // wins: it may be smaller than the medium, though not larger.
    auto fromBoot = parameterBlockFromBootSector(bootSectorOf(dd), 1474560);
    ASSERT_TRUE(fromBoot.has_value());
    EXPECT_EQ(+fromBoot->cylinders, 80);
    EXPECT_EQ(+fromBoot->sectorsPerTrack, 9);
    EXPECT_EQ(+fromBoot->totalSectors, 1440);
    EXPECT_EQ(+fromBoot->mediaDescriptor, 0xF9);
    EXPECT_EQ(+fromBoot->deviceType, DEVTYPE_35);

    BIOSPARAMETERBLOCK large = dd;  // a sector size the standard table lacks
    large.bytesPerSector = 1024;
    large.totalSectors = 800;
    large.sectorsPerTrack = 5;
    // 800 sectors of 1024 bytes fill the 819200 bytes exactly, and 800 / (5 sectors x 2 heads)
    // gives the 80 cylinders expected below.
    auto kilo = parameterBlockFromBootSector(bootSectorOf(large), 819200);
    ASSERT_TRUE(kilo.has_value());
    EXPECT_EQ(+kilo->bytesPerSector, 1024);
    EXPECT_EQ(+kilo->cylinders, 80);
}

TEST(BootSector, ASectorWithoutAPlausibleBlockGivesNothing)
{
    const BIOSPARAMETERBLOCK hd = ParameterBlockOf(DefaultFormat());
    struct Case {
        const char* what;
        void (*spoil)(std::array<BYTE, 512>&);
        std::uint64_t mediumBytes;
    };
    // Words in the sector are little-endian. Bytes 11 and 12 hold the sector size, so 0x58, 0x02
    // reads as 0x0258 = 600. Byte 19 is the low half of the sector total: 2880 is 0x0B40, and 0x41
    // makes it 2881, which 36 sectors a cylinder do not divide. The last case leaves the sector
    // valid and takes one sector off the medium instead.
    const Case cases[] = {
        {"no jump", [](std::array<BYTE, 512>& s) { s[0] = 0; }, 1474560},
        {"sector size 0", [](std::array<BYTE, 512>& s) { s[11] = s[12] = 0; }, 1474560},
        {"sector size 600", [](std::array<BYTE, 512>& s) { s[11] = 0x58; s[12] = 0x02; }, 1474560},
        {"no sectors per track", [](std::array<BYTE, 512>& s) { s[24] = s[25] = 0; }, 1474560},
        {"no heads", [](std::array<BYTE, 512>& s) { s[26] = s[27] = 0; }, 1474560},
        {"not whole cylinders", [](std::array<BYTE, 512>& s) { s[19] = 0x41; }, 1474560},
        {"larger than the medium", [](std::array<BYTE, 512>&) {}, 1474560 - 512},
    };
    for (const Case& c : cases) {
        // A new sector for each case, so that one case's damage cannot be what makes the next one
        // fail.
        auto sector = bootSectorOf(hd);
        c.spoil(sector);
        EXPECT_FALSE(parameterBlockFromBootSector(sector, c.mediumBytes).has_value()) << c.what;
    }
    std::array<BYTE, 512> zeros{};
    EXPECT_FALSE(parameterBlockFromBootSector(zeros, 1474560).has_value());
}
