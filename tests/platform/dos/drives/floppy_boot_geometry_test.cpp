// The geometry a diskette's boot sector names, judged against the kind of
// drive it is in: what the floppy back end sets in place of the driver's
// guess, and what it refuses.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "platform/dos/drives/boot_sector.h"
#include "platform/dos/drives/floppy_boot_geometry.h"
#include "platform/dos/drives/standard_formats.h"

using namespace dos::drives;

namespace {

// The order of the fields matters: the tables below fill them by position, as in {80, 2, 18, 512}.
struct Named {
    USHORT cylinders, heads, sectorsPerTrack, bytesPerSector;
};

// Starts from the default format's block and replaces only what the geometry decides. The cylinder
// count goes in solely through the total, and bpb.cylinders keeps the default's value, so whoever
// reads the sector has to work the cylinders out by division.
std::array<BYTE, 512> BootSectorNaming(const Named& n)
{
    BIOSPARAMETERBLOCK bpb = ParameterBlockOf(DefaultFormat());
    bpb.bytesPerSector = n.bytesPerSector;
    bpb.sectorsPerTrack = n.sectorsPerTrack;
    bpb.heads = n.heads;
    const ULONG total = ULONG{n.cylinders} * n.heads * n.sectorsPerTrack;
    // Exactly one of the two totals is filled, the other is 0. 80 x 2 x 18 = 2880 fits the 16-bit
    // field; the hard disk row's 1000 x 16 x 63 = 1008000 does not and goes into the large one.
    bpb.totalSectors = total <= 0xFFFF ? static_cast<USHORT>(total) : 0;
    bpb.largeTotalSectors = total <= 0xFFFF ? 0 : total;
    std::array<BYTE, 512> sector{};
    writeParameterBlockToBootSector(bpb, sector);
    return sector;
}

constexpr auto DD35 = FloppyDriveKind::ThreeHalfDD;
constexpr auto HD35 = FloppyDriveKind::ThreeHalfHD;
constexpr auto ED35 = FloppyDriveKind::ThreeHalfED;
constexpr auto DD525 = FloppyDriveKind::FiveQuarterDD;
constexpr auto HD525 = FloppyDriveKind::FiveQuarterHD;
constexpr auto Holdable = BootSectorVerdict::Holdable;
constexpr auto Beyond = BootSectorVerdict::BeyondTheDrive;

}  // namespace

// Checks two things for each row: the verdict, and that the geometry comes back as named whether
// or not the drive can hold it.
TEST(FloppyBootGeometry, AGeometryIsTakenUpToWhatTheDriveHoldsAndRefusedPastIt)
{
    struct Row {
        const char* name;
        Named named;
        FloppyDriveKind drive;
        BootSectorVerdict verdict;
    };
    // Many rows sit in pairs on either side of a limit: 83 and 84 cylinders, 21 and 22 sectors at
    // high density, 36 and 37 in the 2.88 MB drive, 10 and 11 in the 720 KB drive. The limit on a
    // track follows its bytes, not just its sector count: 11 sectors of 1024 bytes are as long as
    // 22 of 512, and both are refused.
    const Row rows[] = {
        {"1.44 MB in a 1.44 MB drive", {80, 2, 18, 512}, HD35, Holdable},
        {"1.68 MB, 21 sectors, the longest track at 500 kbit/s", {80, 2, 21, 512}, HD35, Holdable},
        {"1.72 MB, 82 cylinders of 21 sectors", {82, 2, 21, 512}, HD35, Holdable},
        {"800 KB, 10 sectors at 250 kbit/s", {80, 2, 10, 512}, HD35, Holdable},
        {"820 KB, 82 cylinders of 10 sectors", {82, 2, 10, 512}, HD35, Holdable},
        {"83 cylinders, the last a drive steps to", {83, 2, 18, 512}, HD35, Holdable},
        {"84 cylinders", {84, 2, 18, 512}, HD35, Beyond},
        {"22 sectors, longer than a high-density track", {80, 2, 22, 512}, HD35, Beyond},
        {"2.88 MB in a 1.44 MB drive", {80, 2, 36, 512}, HD35, Beyond},
        {"2.88 MB in a 2.88 MB drive", {80, 2, 36, 512}, ED35, Holdable},
        {"37 sectors in a 2.88 MB drive", {80, 2, 37, 512}, ED35, Beyond},
        {"1.68 MB in a 2.88 MB drive", {80, 2, 21, 512}, ED35, Holdable},
        {"1.44 MB in a 720 KB drive", {80, 2, 18, 512}, DD35, Beyond},
        {"800 KB in a 720 KB drive", {80, 2, 10, 512}, DD35, Holdable},
        {"11 sectors in a 720 KB drive", {80, 2, 11, 512}, DD35, Beyond},
        {"360 KB in a 360 KB drive", {40, 2, 9, 512}, DD525, Holdable},
        {"720 KB in a 40-track drive", {80, 2, 9, 512}, DD525, Beyond},
        {"1.2 MB in a 1.2 MB drive", {80, 2, 15, 512}, HD525, Holdable},
        {"1.44 MB in a 1.2 MB drive", {80, 2, 18, 512}, HD525, Beyond},
        {"one head", {80, 1, 18, 512}, HD35, Holdable},
        {"three heads", {80, 3, 18, 512}, HD35, Beyond},
        {"a hard disk's block", {1000, 16, 63, 512}, HD35, Beyond},
        {"ten sectors of 1024 bytes", {80, 2, 10, 1024}, HD35, Holdable},
        {"eleven sectors of 1024 bytes", {80, 2, 11, 1024}, HD35, Beyond},
        {"sectors of 2048 bytes", {80, 2, 5, 2048}, HD35, Beyond},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto sector = BootSectorNaming(row.named);
        const BootSectorGeometry got = geometryNamedByBootSector(sector, row.drive);
        EXPECT_EQ(got.verdict, row.verdict);
        // Done for refused rows too, so a caller can still say what the disk claimed to be. For
        // the 84-cylinder row the sector holds a total of 3024, and 3024 / (2 x 18) has to give 84
        // again.
        const Geometry g = geometryOf(got.bpb);
        EXPECT_EQ(g.cylinders, row.named.cylinders);
        EXPECT_EQ(g.heads, row.named.heads);
        EXPECT_EQ(g.sectorsPerTrack, row.named.sectorsPerTrack);
        EXPECT_EQ(g.bytesPerSector, row.named.bytesPerSector);
    }
}

TEST(FloppyBootGeometry, ASectorWithoutAPlausibleBlockNamesNone)
{
    std::array<BYTE, 512> zeros{};
    std::array<BYTE, 512> formatted;
    formatted.fill(FormatFillByte);
    // The altered sectors start from a geometry the table above shows this drive to hold, and each
    // has one byte changed, so the verdict can only come from that change.
    auto noJump = BootSectorNaming({80, 2, 21, 512});
    noJump[0] = 0x00;
    auto oddSectorSize = BootSectorNaming({80, 2, 21, 512});
    // Only the low byte changes. 512 is stored as 00 02, low byte first, so this makes it 10 02,
    // which is 528 and no power of two.
    oddSectorSize[boot::BytesPerSector] = 0x10;  // 0x210 bytes
    auto partCylinder = BootSectorNaming({80, 2, 21, 512});
    // 80 x 2 x 21 = 3360 is 0x0D20, so taking 1 from the low byte borrows nothing and leaves 3359.
    // With 42 sectors to a cylinder that is 79 cylinders and 41 sectors over.
    partCylinder[boot::TotalSectors] = static_cast<BYTE>(partCylinder[boot::TotalSectors] - 1);
    struct Row {
        const char* name;
        std::span<const BYTE> sector;
    };
    const Row rows[] = {
        {"zeros", zeros},
        {"a freshly formatted disk's fill", formatted},
        {"no jump first", noJump},
        {"a sector size of no power of two", oddSectorSize},
        {"a count of no whole cylinders", partCylinder},
        {"a sector shorter than the block", std::span<const BYTE>(BootSectorNaming({80, 2, 21, 512})).first(30)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(geometryNamedByBootSector(row.sector, HD35).verdict, BootSectorVerdict::NamesNone);
    }
}

TEST(FloppyBootGeometry, TheDescriptionIsCylindersHeadsSectorsAndBytes)
{
    // The initialiser runs from bytes per sector up to cylinders and the text the other way round;
    // the four numbers differ, so a swapped pair would show. The total, 82 x 2 x 21 = 3444, is not
    // printed.
    EXPECT_EQ(describeGeometry(Geometry{512, 21, 2, 82, 3444}), "82x2x21x512");
}
