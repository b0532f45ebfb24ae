// The workers' progress posts, at most one a pace. A track that starts a pace
// or more after the last post is posted at once, so at a floppy's speed every
// track is. Faster tracks only note the track the worker is at; a keeper
// thread posts it once a pace, so a drive that stalls on a track still has
// that track shown. On an image drive, where a track takes microseconds, this
// spares the worker a thread wake-up per track. Internal to the workers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/types.h"
#include "platform/dos/result_codes.h"
#include "platform/dos/threads.h"

struct PacedProgress;

// The thread that posts what the paces held back, for every worker that
// runs; started the first time a worker needs it, then kept, idle between
// runs, so that a run does not start a thread of its own.
class PaceKeeper {
public:
    static PaceKeeper& shared();

    PaceKeeper() = default;
    ~PaceKeeper();  // ends the thread
    PaceKeeper(const PaceKeeper&) = delete;
    PaceKeeper& operator=(const PaceKeeper&) = delete;

    // Looks after `progress` until it is finished. False when there is no
    // thread and none can be started.
    bool keep(const std::shared_ptr<PacedProgress>& progress);

private:
    static void Thread(ULONG_PTR keeper);
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<PacedProgress>> kept_;
    TID thread_ = 0;
    bool ending_ = false;
};

// Whether the end of a run posts the track the worker was last at.
enum class LatestTrack {
    Dropped,
    Posted
};

class ProgressPacer {
public:
    // 0: every track is posted as it starts.
    explicit ProgressPacer(ULONG paceMs, PaceKeeper& keeper = PaceKeeper::shared());
    ~ProgressPacer();
    ProgressPacer(const ProgressPacer&) = delete;
    ProgressPacer& operator=(const ProgressPacer&) = delete;

    // On the worker's thread, before each track.
    void beforeTrack(USHORT head, USHORT heads, USHORT cylinder, USHORT cylinders);
    // The pacing ends, and then, when the latest track is Posted, the track
    // the worker was last at is posted unless it already was. Nothing is
    // posted after this returns.
    void finish(LatestTrack latest);

private:
    PaceKeeper& keeper_;
    const std::shared_ptr<PacedProgress> progress_;
};
