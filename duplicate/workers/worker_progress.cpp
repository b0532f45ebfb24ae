#include "duplicate/workers/worker_progress.h"

#include <algorithm>

#include "duplicate/workers/progress_messages.h"
#include "platform/pm/win.h"

namespace {

constexpr ULONG kKeeperStack = 4096;
using Clock = std::chrono::steady_clock;

struct Track {
    USHORT head, heads, cylinder, cylinders;
};

void Post(const Track& t)
{
    WinPostMsg(progressDialog, UM_PROGRESS, MPFROM2SHORT(t.head, t.heads), MPFROM2SHORT(t.cylinder, t.cylinders));
}

}  // namespace

// One worker run's progress, shared by the worker and the keeper.
struct PacedProgress {
    explicit PacedProgress(ULONG paceMs) : pace(paceMs) { }

    // Under the lock, so that the worker's posts and the keeper's keep the
    // order of the tracks.
    void postLatest(std::unique_lock<std::mutex>&)
    {
        if (latestPosted)
            return;
        Post(latest);
        latestPosted = true;
        everPosted = true;
        lastPost = Clock::now();
    }
    bool due() const { return !everPosted || Clock::now() - lastPost >= pace; }

    const std::chrono::milliseconds pace;
    std::mutex mutex;
    bool finished = false;
    Track latest{};
    bool latestPosted = true;
    bool everPosted = false;
    Clock::time_point lastPost{};
    bool kept = false;        // the keeper looks after it
    bool keeperless = false;  // no keeper to be had: every track is posted at once
};

PaceKeeper& PaceKeeper::shared()
{
    static PaceKeeper* keeper = new PaceKeeper;  // its thread runs until the program ends
    return *keeper;
}

PaceKeeper::~PaceKeeper()
{
    TID thread = 0;
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        thread = thread_;
    }
    wake_.notify_all();
    if (thread)
        DosWaitThread(&thread, DCWW_WAIT);
}

bool PaceKeeper::keep(const std::shared_ptr<PacedProgress>& progress)
{
    {
        std::lock_guard lock(mutex_);
        if (!thread_) {
            TID tid = 0;
            if (DosCreateThread(&tid, Thread, reinterpret_cast<ULONG_PTR>(this), CREATE_READY, kKeeperStack) !=
                NO_ERROR)
                return false;
            thread_ = tid;
        }
        kept_.push_back(progress);
    }
    wake_.notify_all();
    return true;
}

void PaceKeeper::Thread(ULONG_PTR keeper)
{
    reinterpret_cast<PaceKeeper*>(keeper)->loop();
}

// Once the shortest pace of those kept: each one's held-back track, if a
// pace has passed since its last post. A finished run is let go.
void PaceKeeper::loop()
{
    std::unique_lock lock(mutex_);
    while (!ending_) {
        if (kept_.empty()) {
            wake_.wait(lock, [this] { return ending_ || !kept_.empty(); });
            continue;
        }
        std::chrono::milliseconds pace = kept_.front()->pace;
        for (const auto& progress : kept_)
            pace = std::min(pace, progress->pace);
        wake_.wait_for(lock, pace);
        for (auto it = kept_.begin(); it != kept_.end();) {
            PacedProgress& progress = **it;
            std::unique_lock own(progress.mutex);
            if (progress.finished) {
                own.unlock();
                it = kept_.erase(it);
                continue;
            }
            if (progress.due())
                progress.postLatest(own);
            ++it;
        }
    }
}

ProgressPacer::ProgressPacer(ULONG paceMs, PaceKeeper& keeper)
    : keeper_(keeper), progress_(std::make_shared<PacedProgress>(paceMs))
{
}

ProgressPacer::~ProgressPacer()
{
    finish(LatestTrack::Dropped);
}

void ProgressPacer::beforeTrack(USHORT head, USHORT heads, USHORT cylinder, USHORT cylinders)
{
    PacedProgress& p = *progress_;
    const Track track{head, heads, cylinder, cylinders};
    if (p.pace.count() == 0) {
        Post(track);
        return;
    }
    std::unique_lock lock(p.mutex);
    p.latest = track;
    p.latestPosted = false;
    // A pace since the last post (always so at a floppy's speed): at once.
    if (p.due() || p.keeperless) {
        p.postLatest(lock);
        return;
    }
    // Sooner: the keeper posts it. Asked without this lock held, which the
    // keeper takes inside its own.
    if (p.kept)
        return;
    lock.unlock();
    const bool kept = keeper_.keep(progress_);
    lock.lock();
    p.kept = kept;
    p.keeperless = !kept;
    if (!kept)
        p.postLatest(lock);
}

void ProgressPacer::finish(LatestTrack latest)
{
    PacedProgress& p = *progress_;
    std::unique_lock lock(p.mutex);
    if (p.finished)
        return;
    p.finished = true;
    if (latest == LatestTrack::Posted)
        p.postLatest(lock);
}
