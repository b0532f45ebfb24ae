// Originals of every size a 3.5" drive takes, standard and not, each with a
// boot sector naming its geometry: the read must give the whole disk, and the
// format and the write that follow must lay that geometry onto B:. That B:'s
// image file then holds A:'s bytes is checked on the host.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "tests/floppy_vm/guest/expected_media.h"
#include "tests/floppy_vm/guest/worker_host.h"

namespace floppy_vm {
namespace {

struct DiskGeometry {
    USHORT cylinders;
    USHORT heads;
    USHORT sectorsPerTrack;
};

constexpr USHORT SectorBytes = 512;

// What the driver says the drive is ("H1440", "E2880", "h1200").
std::string DriveTypeName(const char* device)
{
    const int fd = open(device, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    floppy_drive_name name = {};
    const bool answered = fd >= 0 && ioctl(fd, FDGETDRVTYP, name) == 0;
    if (fd >= 0)
        close(fd);
    return answered ? std::string(name, strnlen(name, sizeof name)) : "";
}

void CopyTheWholeDisk(const DiskGeometry& want)
{
    const std::size_t trackBytes = std::size_t{want.sectorsPerTrack} * SectorBytes;
    const std::size_t diskBytes = trackBytes * want.heads * want.cylinders;
    const std::vector<BYTE>& original = OriginalMedium('A');
    ASSERT_EQ(original.size(), diskBytes) << "the host made another medium than the test expects";

    WorkerHost host;
    WorkerOutcome read = host.run(ReadWorker);
    ASSERT_EQ(read.completions, (std::vector<Completion>{{UM_READDONE, NO_ERROR}}));
    EXPECT_EQ(read.progress, EveryTrack(want.cylinders, want.heads));
    EXPECT_EQ(host.job.bpb.cylinders, want.cylinders);
    EXPECT_EQ(host.job.bpb.heads, want.heads);
    EXPECT_EQ(host.job.bpb.sectorsPerTrack, want.sectorsPerTrack);
    EXPECT_EQ(host.job.bpb.bytesPerSector, SectorBytes);
    ASSERT_NE(host.job.image, nullptr);
    // The image is as long as the geometry read; only a whole one is compared.
    ASSERT_EQ(std::size_t{host.job.bpb.bytesPerSector} * host.job.bpb.totalSectors, diskBytes);
    EXPECT_EQ(FirstDifference(static_cast<const BYTE*>(host.job.image), original, trackBytes), "none");

    // As the dialog does when B:'s disk has another format: format, then write.
    WorkerOutcome format = host.run(FormatWorker);
    EXPECT_EQ(format.completions, (std::vector<Completion>{{UM_FORMATDONE, NO_ERROR}}));
    EXPECT_EQ(format.progress, EveryTrack(want.cylinders, want.heads));
    WorkerOutcome write = host.run(WriteWorker);
    EXPECT_EQ(write.completions, (std::vector<Completion>{{UM_WRITEDONE, NO_ERROR}}));
    EXPECT_EQ(write.progress, EveryTrack(want.cylinders, want.heads));
    EXPECT_EQ(host.job.writeHandle, 0u);
}

TEST(WholeDisk, DistributionFormatOf21Sectors)
{
    ASSERT_EQ(DriveTypeName("/dev/fd0"), "H1440");
    CopyTheWholeDisk({80, 2, 21});
}

TEST(WholeDisk, EightyTwoCylindersOf21Sectors)
{
    CopyTheWholeDisk({82, 2, 21});
}

TEST(WholeDisk, DoubleDensityOf10Sectors)
{
    CopyTheWholeDisk({80, 2, 10});
}

TEST(WholeDisk, EightyTwoCylindersOf10Sectors)
{
    CopyTheWholeDisk({82, 2, 10});
}

TEST(WholeDisk, DoubleDensity)
{
    CopyTheWholeDisk({80, 2, 9});
}

TEST(WholeDisk, ExtraDensity)
{
    ASSERT_EQ(DriveTypeName("/dev/fd0"), "E2880");
    CopyTheWholeDisk({80, 2, 36});
}

// In a 5.25" drive at 360 rpm, which the driver names "h1200".
TEST(WholeDisk, FiveQuarterHighDensity)
{
    ASSERT_EQ(DriveTypeName("/dev/fd0"), "h1200");
    CopyTheWholeDisk({80, 2, 15});
}

}  // namespace
}  // namespace floppy_vm
