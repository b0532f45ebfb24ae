// The floppy drive's answers to "was the disk changed since I last looked?"
// against the driver's disk-change line, with the disk really changed by the
// host; and its recalibration between retries, on a write-protected disk too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "platform/dos/drives/drive_table.h"
#include "tests/floppy_vm/guest/medium_swap.h"
#include "tests/floppy_vm/guest/worker_host.h"

namespace floppy_vm {
namespace {

using dos::drives::MediumChange;

// A query both answers and settles the question: after one Changed, the next query says NotChanged
// until the disk is swapped again. Each swap below is therefore followed by two queries, the
// second proving that the change is reported once.
TEST(MediumChange, TheDriveTellsAChangedDiskFromTheSameOne)
{
    std::shared_ptr<dos::drives::Drive> b = dos::drives::driveOf('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->queryMediumChange(), MediumChange::Changed) << "never asked: a disk it has not seen";
    EXPECT_EQ(b->queryMediumChange(), MediumChange::NotChanged) << "asked again at once";

    WorkerHost host;
    // B goes first so that ReadWorker reads the disk being asked about.
    host.setDrives('B', 'A');
    ASSERT_EQ(host.run(ReadWorker).completions, (std::vector<Completion>{{UM_READDONE, NO_ERROR}}));
    EXPECT_EQ(b->queryMediumChange(), MediumChange::NotChanged) << "the same disk after a read";

    ASSERT_TRUE(SwapMedium('B', "b2"));
    EXPECT_EQ(b->queryMediumChange(), MediumChange::Changed)
        << "another disk put in while the drive was closed";
    EXPECT_EQ(b->queryMediumChange(), MediumChange::NotChanged);
    // The query above already used up the change, so the worker's own opening and reading of the
    // drive must not count as a new one.
    ASSERT_EQ(host.run(ReadWorker).completions, (std::vector<Completion>{{UM_READDONE, NO_ERROR}}));
    EXPECT_EQ(b->queryMediumChange(), MediumChange::NotChanged) << "the read of the new disk is no change";

    // This time the drive stays open across the swap. The query after the close then shows that a
    // change reported while open is not reported again.
    ASSERT_EQ(b->open(), NO_ERROR);
    ASSERT_TRUE(SwapMedium('B', "b3"));
    EXPECT_EQ(b->queryMediumChange(), MediumChange::Changed)
        << "another disk put in while the drive was open";
    // The drive has to be let go before the worker runs, since a second open in the same process
    // gets ERROR_DEVICE_IN_USE.
    b->close();
    EXPECT_EQ(b->queryMediumChange(), MediumChange::NotChanged);
    ASSERT_EQ(host.run(ReadWorker).completions, (std::vector<Completion>{{UM_READDONE, NO_ERROR}}));
    EXPECT_EQ(b->queryMediumChange(), MediumChange::NotChanged);
}

// Some drives have no working disk-change line; the driver is told so with
// FD_BROKEN_DCL, and then its count of changes means nothing.
TEST(MediumChange, ADriveWithoutATrustedChangeLineCannotTell)
{
    // O_NONBLOCK lets the device be opened for ioctls alone, without the driver checking the
    // medium first.
    const int fd = open("/dev/fd1", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    floppy_drive_params params = {};
    ASSERT_EQ(ioctl(fd, FDGETDRVPRM, &params), 0);
    // Copied before the flag goes in, so that the drive's other parameters return exactly as they
    // were. The setting belongs to the driver and would outlast this descriptor.
    const floppy_drive_params trusted = params;
    params.flags |= FD_BROKEN_DCL;
    ASSERT_EQ(ioctl(fd, FDSETDRVPRM, &params), 0);
    std::shared_ptr<dos::drives::Drive> b = dos::drives::driveOf('B');
    EXPECT_EQ(b->queryMediumChange(), MediumChange::CannotTell);
    ASSERT_EQ(b->open(), NO_ERROR);
    EXPECT_EQ(b->queryMediumChange(), MediumChange::CannotTell) << "asked while open";
    b->close();
    EXPECT_EQ(ioctl(fd, FDSETDRVPRM, &trusted), 0);
    close(fd);
    // Either definite answer will do here; what matters is that the drive can tell again.
    EXPECT_NE(b->queryMediumChange(), MediumChange::CannotTell);
}

TEST(MediumChange, ARecalibratedDriveReadsOnEvenWriteProtected)
{
    std::shared_ptr<dos::drives::Drive> a = dos::drives::driveOf('A');
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->open(), NO_ERROR);
    EXPECT_EQ(a->recalibrate(), NO_ERROR);
    a->close();
    WorkerHost host;
    WorkerOutcome read = host.run(ReadWorker);
    EXPECT_EQ(read.completions, (std::vector<Completion>{{UM_READDONE, NO_ERROR}}));
    // Progress over all 80 cylinders and both heads shows that the recalibration left the drive
    // able to read the whole disk.
    EXPECT_EQ(read.progress, EveryTrack(80, 2));
}

}  // namespace
}  // namespace floppy_vm
