// The parameter block the floppy back end builds from the driver's own
// geometry, for the two media a 3.5" high-density drive takes.
#include <gtest/gtest.h>

#include "tests/floppy_vm/guest/drive_access.h"

namespace floppy_vm {
namespace {

struct ExpectedMedium {
    const char* name;
    USHORT totalSectors;
    USHORT sectorsPerTrack;
};

void ExpectMediumInA(const ExpectedMedium& want)
{
    HFILE drive = 0;
    ASSERT_EQ(OpenDrive("A:", drive), NO_ERROR);
    BIOSPARAMETERBLOCK bpb{};
    EXPECT_EQ(QueryMediumParameters(drive, bpb), NO_ERROR);
    EXPECT_EQ(DosClose(drive), NO_ERROR);
    SCOPED_TRACE(want.name);
    EXPECT_EQ(bpb.bytesPerSector, 512);
    EXPECT_EQ(bpb.totalSectors, want.totalSectors);
    EXPECT_EQ(bpb.sectorsPerTrack, want.sectorsPerTrack);
    EXPECT_EQ(bpb.heads, 2);
    EXPECT_EQ(bpb.cylinders, 80);
}

TEST(MediumParameters, HighDensity)
{
    ExpectMediumInA({"1.44 MB", 2880, 18});
}

TEST(MediumParameters, DoubleDensity)
{
    ExpectMediumInA({"720 KB", 1440, 9});
}

}  // namespace
}  // namespace floppy_vm
