// The workers' progress posts, at most one a pace. A track that starts a pace
// or more after the last post is posted at once, so at a floppy's speed every
// track is. Faster tracks only note the track the worker is at; a helper
// thread posts it once a pace, so a drive that stalls on a track still has
// that track shown. On an image drive, where a track takes microseconds, this
// spares the worker a thread wake-up per track. Internal to the workers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/base/types.h"
#include "platform/dos/result_codes.h"
#include "platform/dos/threads.h"

class ProgressPacer {
public:
    // 0: every track is posted as it starts.
    explicit ProgressPacer(ULONG paceMs);
    ~ProgressPacer();
    ProgressPacer(const ProgressPacer&) = delete;
    ProgressPacer& operator=(const ProgressPacer&) = delete;

    // On the worker's thread, before each track.
    void beforeTrack(USHORT head, USHORT heads, USHORT cylinder, USHORT cylinders);
    // The pacing ends, and then, when `postLatest`, the track the worker was
    // last at is posted unless it already was. Nothing is posted after this
    // returns; the helper, told to end, is not waited for.
    void finish(bool postLatest);

private:
    using Clock = std::chrono::steady_clock;
    struct Track {
        USHORT head, heads, cylinder, cylinders;
    };
    // Shared with the helper, which may outlive the worker's run by a moment.
    struct State {
        explicit State(ULONG paceMs) : pace(paceMs) { }
        void postLatest(std::unique_lock<std::mutex>& lock);

        const std::chrono::milliseconds pace;
        std::mutex mutex;
        std::condition_variable finishing;
        bool finished = false;
        Track latest{};
        bool latestPosted = true;
        bool everPosted = false;
        Clock::time_point lastPost{};
        bool helperStarted = false;
        bool helperFailed = false;  // then every track is posted at once
    };

    static void Helper(ULONG_PTR state);
    bool startHelper();

    const std::shared_ptr<State> state_;
};
