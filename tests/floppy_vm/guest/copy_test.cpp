// A whole copy on the real driver: the original read from A: into the image,
// the image written onto B:. That B:'s image file then holds A:'s bytes is
// checked on the host, after the guest has powered off without a sync.
#include <gtest/gtest.h>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "tests/floppy_vm/guest/expected_media.h"
#include "tests/floppy_vm/guest/worker_host.h"

namespace floppy_vm {
namespace {

constexpr std::size_t HighDensityBytes = 1474560;
constexpr std::size_t HighDensityTrackBytes = 18 * 512;

TEST(Copy, ReadWorkerGivesTheMediumExactly)
{
    WorkerHost host;
    WorkerOutcome read = host.run(ReadWorker);
    EXPECT_EQ(read.completions, (std::vector<Completion>{{UM_READDONE, NO_ERROR}}));
    EXPECT_EQ(read.progress, EveryTrack(80, 2));
    EXPECT_EQ(host.job.readHandle, 0u);
    EXPECT_EQ(host.job.bpb.totalSectors, 2880);
    const std::vector<BYTE>& original = OriginalMedium('A');
    ASSERT_EQ(original.size(), HighDensityBytes);
    ASSERT_NE(host.job.image, nullptr);
    EXPECT_EQ(FirstDifference(static_cast<const BYTE*>(host.job.image), original, HighDensityTrackBytes),
              "none");
}

TEST(Copy, WriteWorkerPutsTheImageOntoB)
{
    WorkerHost host;
    ASSERT_EQ(host.run(ReadWorker).completions, (std::vector<Completion>{{UM_READDONE, NO_ERROR}}));
    WorkerOutcome write = host.run(WriteWorker);
    EXPECT_EQ(write.completions, (std::vector<Completion>{{UM_WRITEDONE, NO_ERROR}}));
    EXPECT_EQ(write.progress, EveryTrack(80, 2));
    EXPECT_EQ(host.job.writeHandle, 0u);
}

}  // namespace
}  // namespace floppy_vm
