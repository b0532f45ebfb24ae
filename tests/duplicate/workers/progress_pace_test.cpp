// A worker's progress posts at the job's pace: every track at a floppy's
// speed; at an image drive's, in track order with the last track among them,
// and the track a stalled drive is at posted while it stalls.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "duplicate/workers/worker_progress.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_table.h"
#include "program_state/shell_state.h"
#include "tests/duplicate/workers/worker_fixture.h"
#include "tests/support/drives/track_gate.h"

using namespace worker_testing;
using namespace dos::drives;

namespace {

constexpr ULONG kShortPace = 5;

// Longer than the pace over every track, as a floppy is.
class FloppyPacedDrive : public TestDrive {
public:
    using TestDrive::TestDrive;
    APIRET readTrack(const TrackRequest& request, BYTE* data) override
    {
        DosSleep(kShortPace + 1);
        return TestDrive::readTrack(request, data);
    }
};

// A progress post as the track it names, counted cylinder outer, head inner.
std::optional<int> TrackOf(const RecordedMessage& m)
{
    if (m.msg != UM_PROGRESS)
        return std::nullopt;
    return SHORT1FROMMP(m.mp2) * SHORT2FROMMP(m.mp1) + SHORT1FROMMP(m.mp1);
}

std::vector<int> TracksPosted(const std::vector<RecordedMessage>& messages)
{
    std::vector<int> tracks;
    for (const RecordedMessage& m : messages)
        if (auto track = TrackOf(m))
            tracks.push_back(*track);
    return tracks;
}

bool StrictlyRising(const std::vector<int>& tracks)
{
    for (std::size_t i = 1; i < tracks.size(); ++i)
        if (tracks[i] <= tracks[i - 1])
            return false;
    return true;
}

class ProgressPace : public WorkerRun {
protected:
    ProgressPace() { job.progressPace = kScreenFrameMs; }

    // The read started while `gate` holds one track: `whileHeld` runs once the
    // drive is at it, then the gate opens and the read runs to its end.
    std::vector<RecordedMessage> readHeldAt(const std::shared_ptr<TrackGate>& gate,
                                            const std::function<void()>& whileHeld)
    {
        TestDriveFaults faults;
        faults.gate = gate;
        source->setFaults(faults);
        recorder.clear();
        TID tid = 0;
        EXPECT_EQ(DosCreateThread(&tid, ReadWorker, reinterpret_cast<ULONG_PTR>(&job), CREATE_READY, 4096),
                  NO_ERROR);
        EXPECT_TRUE(gate->waitUntilReached(std::chrono::seconds(20)));
        whileHeld();
        gate->open();
        pm.pumpUntil([&] { return DosWaitThread(&tid, DCWW_NOWAIT) == ERROR_INVALID_THREADID; },
                     std::chrono::seconds(50));
        pm.pumpPending();
        return recorder.messages();
    }
};

}  // namespace

TEST_F(ProgressPace, AtAFloppysSpeedEveryTrackIsPosted)
{
    job.progressPace = kShortPace;
    auto floppy = std::make_shared<FloppyPacedDrive>(MediumOf("160K"));
    SetDriveTable({{'A', floppy}, {'B', target}});
    EXPECT_EQ(run(ReadWorker), wholeRun(40, 1, UM_READDONE, NO_ERROR));
}

TEST_F(ProgressPace, AtAnImageDrivesSpeedThePostsKeepTrackOrderAndEndWithTheLastTrack)
{
    struct Row {
        const char* name;
        PFNTHREAD worker;
        ULONG done;
    };
    const Row rows[] = {
        {"read", ReadWorker, UM_READDONE},
        {"write", WriteWorker, UM_WRITEDONE},
        {"format", FormatWorker, UM_FORMATDONE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.worker != ReadWorker)
            readOriginal();
        const std::vector<RecordedMessage> messages = run(row.worker);
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages.back(), message(row.done, NO_ERROR));
        const std::vector<int> tracks = TracksPosted(messages);
        EXPECT_EQ(tracks.size(), messages.size() - 1);  // nothing else is posted
        EXPECT_TRUE(StrictlyRising(tracks));
        EXPECT_EQ(tracks.front(), 0);
        EXPECT_EQ(messages[messages.size() - 2], message(UM_PROGRESS, MPFROM2SHORT(1, 2), MPFROM2SHORT(79, 80)));
    }
}

// The drive hangs on a track (a retry on a bad sector): the dialog must show
// that track, not the last one posted before the pace held posts back. The
// second track follows the first within the pace, so the worker leaves its
// post to the pace's thread.
TEST_F(ProgressPace, TheTrackADriveStallsOnIsPostedWhileItStalls)
{
    const RecordedMessage stalledTrack = message(UM_PROGRESS, MPFROM2SHORT(1, 2), MPFROM2SHORT(0, 80));
    bool postedWhileHeld = false;
    const std::vector<RecordedMessage> messages =
        readHeldAt(std::make_shared<TrackGate>(0, 1), [&] {
            postedWhileHeld = pm.pumpUntil(
                [&] {
                    const auto& seen = recorder.messages();
                    return std::find(seen.begin(), seen.end(), stalledTrack) != seen.end();
                },
                std::chrono::seconds(20));
        });
    EXPECT_TRUE(postedWhileHeld);
    EXPECT_TRUE(StrictlyRising(TracksPosted(messages)));
    EXPECT_EQ(messages.back(), message(UM_READDONE, NO_ERROR));
}

// With no thread to be had for posting what the pace holds back (the
// program's first copy, the system out of threads), every track is posted.
TEST_F(ProgressPace, WithNoThreadForThePaceEveryTrackIsPosted)
{
    PaceKeeper keeper;  // its thread not started yet
    {
        ProgressPacer pacer(kScreenFrameMs, keeper);
        dos::FailThreadCreations(1);
        for (USHORT c = 0; c < 80; ++c)
            for (USHORT h = 0; h < 2; ++h)
                pacer.beforeTrack(h, 2, c, 80);
        dos::FailThreadCreations(0);
        pacer.finish(LatestTrack::Posted);
    }
    pm.pumpPending();
    std::vector<RecordedMessage> everyTrack = wholeRun(80, 2, UM_READDONE, NO_ERROR);
    everyTrack.pop_back();
    EXPECT_EQ(recorder.messages(), everyTrack);
}

// A stopped worker posts no completion, and nothing past the track it
// stopped after: the pace's thread posts nothing once the worker has ended.
TEST_F(ProgressPace, AStoppedWorkerPostsNothingPastItsLastTrack)
{
    TestDriveFaults faults;
    faults.stopAfter = TrackPlace{40, 0};
    faults.stopEvent = stopEvent;
    source->setFaults(faults);
    const std::vector<RecordedMessage> messages = run(ReadWorker);
    const std::vector<int> tracks = TracksPosted(messages);
    EXPECT_EQ(tracks.size(), messages.size());  // no completion
    ASSERT_FALSE(tracks.empty());
    EXPECT_TRUE(StrictlyRising(tracks));
    EXPECT_LE(tracks.back(), 80);  // cylinder 40, head 0
}
