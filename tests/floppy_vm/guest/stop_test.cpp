// A stop request while ReadWorker reads the real drive: it must end at the
// next track, post no completion, and leave the drive unlocked and closed.
#include <gtest/gtest.h>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "tests/floppy_vm/guest/drive_access.h"
#include "tests/floppy_vm/guest/expected_media.h"
#include "tests/floppy_vm/guest/worker_host.h"

namespace floppy_vm {
namespace {

constexpr std::size_t TrackBytes = 18 * 512;
constexpr std::size_t StopAfter = 10;

TEST(Stop, DuringReadEndsAtTheNextTrackWithTheDriveFree)
{
    WorkerHost host;
    WorkerOutcome read = host.run(ReadWorker, StopAfter);

    EXPECT_TRUE(read.completions.empty()) << "a stopped worker posts no completion";
    ASSERT_GE(read.progressAtStop, StopAfter);
    // Posted before the stop: progressAtStop at most; after it, one more at
    // most (the worker may have passed its stop test just before the post).
    EXPECT_LE(read.progress.size(), read.progressAtStop + 1) << "the worker went on reading";
    ASSERT_LT(read.progress.size(), 160u);
    const std::vector<Progress> all = EveryTrack(80, 2);
    EXPECT_EQ(read.progress, std::vector<Progress>(all.begin(), all.begin() + read.progress.size()));
    EXPECT_EQ(host.job.readHandle, 0u);
    EXPECT_EQ(host.job.finished, 0u);

    HFILE drive = 0;
    EXPECT_EQ(OpenDrive("A:", drive), NO_ERROR) << "the stopped worker left the drive held";
    EXPECT_EQ(DosClose(drive), NO_ERROR);

    // What was read stays in the job: every track it announced was read.
    ASSERT_NE(host.job.image, nullptr);
    ASSERT_NE(host.job.layout, nullptr);
    EXPECT_EQ(host.job.bpb.totalSectors, 2880);
    std::vector<BYTE> readSoFar(OriginalMedium('A').begin(),
                                OriginalMedium('A').begin() + read.progress.size() * TrackBytes);
    EXPECT_EQ(FirstDifference(static_cast<const BYTE*>(host.job.image), readSoFar, TrackBytes), "none");

    // The next read starts afresh and reads the whole disk.
    WorkerOutcome again = host.run(ReadWorker);
    EXPECT_EQ(again.completions, (std::vector<Completion>{{UM_READDONE, NO_ERROR}}));
    EXPECT_EQ(again.progress, all);
    EXPECT_EQ(FirstDifference(static_cast<const BYTE*>(host.job.image), OriginalMedium('A'), TrackBytes),
              "none");
}

}  // namespace
}  // namespace floppy_vm
