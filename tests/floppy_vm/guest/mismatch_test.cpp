// A 720 KB original and a 1.44 MB disk in the target drive: the write must be
// refused with 11 before any track. That B:'s image file is untouched is
// checked on the host.
#include <gtest/gtest.h>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "tests/floppy_vm/guest/device_call_log.h"
#include "tests/floppy_vm/guest/expected_media.h"
#include "tests/floppy_vm/guest/worker_host.h"

namespace floppy_vm {
namespace {

TEST(Mismatch, DoubleDensityOriginalOntoHighDensityDisk)
{
    WorkerHost host;
    WorkerOutcome read = host.run(ReadWorker);
    ASSERT_EQ(read.completions, (std::vector<Completion>{{UM_READDONE, NO_ERROR}}));
    EXPECT_EQ(read.progress, EveryTrack(80, 2));
    EXPECT_EQ(host.job.bpb.totalSectors, 1440);
    ASSERT_EQ(OriginalMedium('A').size(), 737280u);
    EXPECT_EQ(FirstDifference(static_cast<const BYTE*>(host.job.image), OriginalMedium('A'), 9 * 512),
              "none");

    DeviceCallLog log;
    WorkerOutcome write = host.run(WriteWorker);
    EXPECT_EQ(write.completions, (std::vector<Completion>{{UM_WRITEDONE, ERROR_BAD_FORMAT}}));
    EXPECT_TRUE(write.progress.empty());
    EXPECT_TRUE(log.calls(DeviceCall::Kind::Write).empty()) << "something was written";
    EXPECT_EQ(host.job.writeHandle, 0u);
}

}  // namespace
}  // namespace floppy_vm
