// A drive somebody already holds: the back end's exclusive open must refuse
// every second opener, in this process or another, and let go on close.
#include <gtest/gtest.h>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "tests/floppy_vm/guest/drive_access.h"
#include "tests/floppy_vm/guest/drive_holder.h"
#include "tests/floppy_vm/guest/worker_host.h"

namespace floppy_vm {
namespace {

TEST(DriveInUse, SecondOpenInThisProcess)
{
    HFILE first = 0, second = 0;
    ASSERT_EQ(OpenDrive("A:", first), NO_ERROR);
    EXPECT_EQ(OpenDrive("A:", second), ERROR_DEVICE_IN_USE);
    EXPECT_EQ(DosClose(first), NO_ERROR);
    ASSERT_EQ(OpenDrive("A:", second), NO_ERROR) << "the close did not give the drive back";
    EXPECT_EQ(DosClose(second), NO_ERROR);
}

TEST(DriveInUse, HeldByAnotherProcess)
{
    DriveHolder holder("A:");
    ASSERT_EQ(holder.openResult(), NO_ERROR);
    HFILE drive = 0;
    EXPECT_EQ(OpenDrive("A:", drive), ERROR_DEVICE_IN_USE);
    WorkerHost host;
    WorkerOutcome read = host.run(ReadWorker);
    EXPECT_EQ(read.completions, (std::vector<Completion>{{UM_READDONE, ERROR_DEVICE_IN_USE}}));
    EXPECT_TRUE(read.progress.empty());
    EXPECT_EQ(host.job.readHandle, 0u);
    holder.release();
    ASSERT_EQ(OpenDrive("A:", drive), NO_ERROR) << "the other process's end did not free the drive";
    EXPECT_EQ(DosClose(drive), NO_ERROR);
}

}  // namespace
}  // namespace floppy_vm
