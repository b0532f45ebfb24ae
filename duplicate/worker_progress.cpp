#include "duplicate/worker_progress.h"

#include "duplicate/progress_messages.h"
#include "platform/pm/win.h"

namespace {

constexpr ULONG kHelperStack = 4096;

void Post(USHORT head, USHORT heads, USHORT cylinder, USHORT cylinders)
{
    WinPostMsg(progressDialog, UM_PROGRESS, MPFROM2SHORT(head, heads), MPFROM2SHORT(cylinder, cylinders));
}

}  // namespace

ProgressPacer::ProgressPacer(ULONG paceMs) : pace_(paceMs)
{
}

ProgressPacer::~ProgressPacer()
{
    finish(false);
}

void ProgressPacer::beforeTrack(USHORT head, USHORT heads, USHORT cylinder, USHORT cylinders)
{
    if (pace_.count() == 0) {
        Post(head, heads, cylinder, cylinders);
        return;
    }
    std::unique_lock lock(mutex_);
    latest_ = Track{head, heads, cylinder, cylinders};
    latestPosted_ = false;
    // A pace since the last post (always so at a floppy's speed): at once.
    if (!everPosted_ || Clock::now() - lastPost_ >= pace_ || helperFailed_) {
        postLatest(lock);
        return;
    }
    // Sooner: the helper posts it, unless there can be no helper.
    if (!helper_ && !startHelper()) {
        helperFailed_ = true;
        postLatest(lock);
    }
}

void ProgressPacer::finish(bool postLatestTrack)
{
    TID helper = 0;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        helper = helper_;
        helper_ = 0;
    }
    finishing_.notify_all();
    if (helper)
        DosWaitThread(&helper, DCWW_WAIT);
    std::unique_lock lock(mutex_);
    if (postLatestTrack)
        postLatest(lock);
}

// Under the lock, so that the worker's posts and the helper's keep the
// order of the tracks.
void ProgressPacer::postLatest(std::unique_lock<std::mutex>&)
{
    if (latestPosted_)
        return;
    Post(latest_.head, latest_.heads, latest_.cylinder, latest_.cylinders);
    latestPosted_ = true;
    everPosted_ = true;
    lastPost_ = Clock::now();
}

bool ProgressPacer::startHelper()
{
    if (finished_)
        return false;
    TID tid = 0;
    if (DosCreateThread(&tid, Helper, reinterpret_cast<ULONG_PTR>(this), CREATE_READY, kHelperStack) != NO_ERROR)
        return false;
    helper_ = tid;
    return true;
}

void ProgressPacer::Helper(ULONG_PTR pacer)
{
    reinterpret_cast<ProgressPacer*>(pacer)->helperLoop();
}

void ProgressPacer::helperLoop()
{
    std::unique_lock lock(mutex_);
    while (!finished_) {
        if (finishing_.wait_for(lock, pace_, [this] { return finished_; }))
            break;
        if (Clock::now() - lastPost_ >= pace_)
            postLatest(lock);
    }
}
