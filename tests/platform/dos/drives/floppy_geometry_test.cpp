// The floppy driver's geometry and the parameter block, both ways, without a
// drive.
// Fields of the packed parameter blocks are compared by value (unary +): a
// reference to one may be misaligned.
#include <gtest/gtest.h>

#include "platform/dos/drives/floppy_geometry.h"
#include "platform/dos/drives/standard_formats.h"
#include "platform/dos/result_codes.h"

using namespace dos::drives;

namespace {

floppy_struct Floppy(unsigned size, unsigned sect, unsigned head, unsigned track, unsigned stretch,
                     unsigned char gap, unsigned char rate, unsigned char spec1, unsigned char fmtGap)
{
    // Zeroed first, so the members without a parameter, such as `name`, hold null and not garbage.
    floppy_struct f{};
    f.size = size;
    f.sect = sect;
    f.head = head;
    f.track = track;
    f.stretch = stretch;
    f.gap = gap;
    f.rate = rate;
    f.spec1 = spec1;
    f.fmt_gap = fmtGap;
    return f;
}

// Compares member by member, which leaves out `name` and any padding, and reports every member
// that differs, not just the first.
void expectSame(const floppy_struct& a, const floppy_struct& b)
{
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.sect, b.sect);
    EXPECT_EQ(a.head, b.head);
    EXPECT_EQ(a.track, b.track);
    EXPECT_EQ(a.stretch, b.stretch);
    EXPECT_EQ(a.gap, b.gap);
    EXPECT_EQ(a.rate, b.rate);
    EXPECT_EQ(a.spec1, b.spec1);
    EXPECT_EQ(a.fmt_gap, b.fmt_gap);
}

}  // namespace

// The two directions are tested apart: the way back starts from the standard format's own block
// and not from the one just converted, so an error in one cannot cancel an error in the other.
TEST(FloppyGeometry, TheDriversStandardFormatsBecomeTheirParameterBlocksAndBack)
{
    struct Row {
        const char* format;
        FloppyDriveKind kind;
        floppy_struct floppy;  // as the driver describes the format
    };
    // 360K is listed twice because the drive changes the answer: the high-density drive needs
    // stretch 1, its tracks being half as far apart, and another rate and gap. The sizes are
    // sectors x heads x tracks, as in 18 x 2 x 80 = 2880.
    const Row rows[] = {
        {"1.44M", FloppyDriveKind::ThreeHalf, Floppy(2880, 18, 2, 80, 0, 0x1B, 0x00, 0xCF, 0x6C)},
        {"720K", FloppyDriveKind::ThreeHalf, Floppy(1440, 9, 2, 80, 0, 0x2A, 0x02, 0xDF, 0x50)},
        {"2.88M", FloppyDriveKind::ThreeHalf, Floppy(5760, 36, 2, 80, 0, 0x1B, 0x43, 0xAF, 0x54)},
        {"1.2M", FloppyDriveKind::FiveQuarterHD, Floppy(2400, 15, 2, 80, 0, 0x1B, 0x00, 0xDF, 0x54)},
        {"360K", FloppyDriveKind::FiveQuarterHD, Floppy(720, 9, 2, 40, 1, 0x23, 0x01, 0xDF, 0x50)},
        {"360K", FloppyDriveKind::FiveQuarterDD, Floppy(720, 9, 2, 40, 0, 0x2A, 0x02, 0xDF, 0x50)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        const StandardFormat& format = *FormatNamed(row.format);
        BIOSPARAMETERBLOCK bpb = parameterBlockFromFloppy(row.floppy);
        EXPECT_EQ(+bpb.bytesPerSector, 512);
        EXPECT_EQ(+bpb.totalSectors, row.floppy.size);
        EXPECT_EQ(+bpb.sectorsPerTrack, format.sectorsPerTrack);
        EXPECT_EQ(+bpb.heads, format.heads);
        EXPECT_EQ(+bpb.cylinders, format.cylinders);
        // floppy_struct has no media descriptor, so the conversion has to find it from the
        // geometry.
        EXPECT_EQ(+bpb.mediaDescriptor, format.mediaDescriptor);

        floppy_struct back{};
        ASSERT_EQ(floppyFromParameterBlock(ParameterBlockOf(format), row.kind, back), NO_ERROR);
        expectSame(back, row.floppy);
    }
}

TEST(FloppyGeometry, SectorsOtherThan512BytesAreCountedInTheDriversUnits)
{
    BIOSPARAMETERBLOCK bpb = ParameterBlockOf(DefaultFormat());
    bpb.bytesPerSector = 1024;
    bpb.sectorsPerTrack = 8;
    // Counted in 1024-byte sectors, 1280 in all. The driver counts in units of 512 bytes, so 8
    // sectors become 16 and the total becomes 2560.
    bpb.totalSectors = 80 * 2 * 8;
    floppy_struct f{};
    ASSERT_EQ(floppyFromParameterBlock(bpb, FloppyDriveKind::ThreeHalf, f), NO_ERROR);
    EXPECT_EQ(f.sect, 16u);
    EXPECT_EQ(f.size, 2560u);
    // The sector size has no member of its own; the macro reads it out of bits in `rate`.
    EXPECT_EQ(FD_SECTSIZE(&f), 1024);

    BIOSPARAMETERBLOCK back = parameterBlockFromFloppy(f);
    EXPECT_EQ(+back.bytesPerSector, 1024);
    EXPECT_EQ(+back.sectorsPerTrack, 8);
    EXPECT_EQ(+back.totalSectors, 1280);
}

// Each block departs from the default format in one respect, so each refusal has a single cause.
TEST(FloppyGeometry, WhatTheDriverCannotHoldIsRefused)
{
    BIOSPARAMETERBLOCK big = ParameterBlockOf(DefaultFormat());
    big.bytesPerSector = 2048;
    BIOSPARAMETERBLOCK longTrack = ParameterBlockOf(DefaultFormat());
    longTrack.sectorsPerTrack = 40;
    // The total is kept in step with the 40 sectors, so only the track's length can be the reason
    // for refusal.
    longTrack.totalSectors = 80 * 2 * 40;
    BIOSPARAMETERBLOCK inconsistent = ParameterBlockOf(DefaultFormat());
    // Neither the 2880 sectors the geometry gives nor whole cylinders: 1000 is 27 cylinders of 36
    // sectors and 28 over.
    inconsistent.totalSectors = 1000;
    for (const BIOSPARAMETERBLOCK& bpb : {big, longTrack, inconsistent}) {
        floppy_struct f{};
        EXPECT_EQ(floppyFromParameterBlock(bpb, FloppyDriveKind::ThreeHalf, f), ERROR_INVALID_PARAMETER);
    }
}

// The 5.25-inch names are told apart by density, while 1440 and 2880 both give ThreeHalf, so this
// kind alone does not say which of the two a drive is.
TEST(FloppyGeometry, TheDriveKindComesFromTheDriversTypeName)
{
    EXPECT_EQ(floppyDriveKindFromName("d360"), FloppyDriveKind::FiveQuarterDD);
    EXPECT_EQ(floppyDriveKindFromName("h1200"), FloppyDriveKind::FiveQuarterHD);
    EXPECT_EQ(floppyDriveKindFromName("H1440"), FloppyDriveKind::ThreeHalf);
    EXPECT_EQ(floppyDriveKindFromName("E2880"), FloppyDriveKind::ThreeHalf);
    EXPECT_EQ(floppyDriveKindFromName(""), FloppyDriveKind::ThreeHalf);
}
