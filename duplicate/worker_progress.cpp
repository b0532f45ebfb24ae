/*
 * Thins a worker's progress posts through a State that the worker and a helper thread share under
 * its mutex. beforeTrack notes the track and posts it itself once a pace has passed; the first
 * track that comes sooner starts the helper, which posts late ones. finish ends the pacing, and
 * the destructor calls it in case the run did not.
 */
#include "duplicate/worker_progress.h"

#include <new>

#include "duplicate/progress_messages.h"
#include "platform/pm/win.h"

namespace {

constexpr ULONG kHelperStack = 4096;

void Post(USHORT head, USHORT heads, USHORT cylinder, USHORT cylinders)
{
    WinPostMsg(progressDialog, UM_PROGRESS, MPFROM2SHORT(head, heads), MPFROM2SHORT(cylinder, cylinders));
}

}  // namespace

ProgressPacer::ProgressPacer(ULONG paceMs) : state_(std::make_shared<State>(paceMs))
{
}

ProgressPacer::~ProgressPacer()
{
    finish(false);
}

void ProgressPacer::beforeTrack(USHORT head, USHORT heads, USHORT cylinder, USHORT cylinders)
{
    State& s = *state_;
    if (s.pace.count() == 0) {
        Post(head, heads, cylinder, cylinders);
        return;
    }
    std::unique_lock lock(s.mutex);
    s.latest = Track{head, heads, cylinder, cylinders};
    s.latestPosted = false;
    // A pace since the last post (always so at a floppy's speed): at once.
    if (!s.everPosted || Clock::now() - s.lastPost >= s.pace || s.helperFailed) {
        s.postLatest(lock);
        return;
    }
    // Sooner: the helper posts it, unless there can be no helper.
    if (!s.helperStarted && !startHelper()) {
        s.helperFailed = true;
        s.postLatest(lock);
    }
}

void ProgressPacer::finish(bool postLatestTrack)
{
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    if (!s.finished) {
        s.finished = true;
        s.finishing.notify_all();
        if (postLatestTrack)
            s.postLatest(lock);
    }
}

// Under the lock, so that the worker's posts and the helper's keep the
// order of the tracks.
void ProgressPacer::State::postLatest(std::unique_lock<std::mutex>&)
{
    // True from the start, so finish posts nothing when no track was ever noted.
    if (latestPosted)
        return;
    Post(latest.head, latest.heads, latest.cylinder, latest.cylinders);
    latestPosted = true;
    everPosted = true;
    lastPost = Clock::now();
}

bool ProgressPacer::startHelper()
{
    // The helper gets a heap copy of the shared_ptr, which keeps State alive after the pacer is
    // gone. The helper deletes that copy, or this function does when no thread starts.
    auto* shared = new (std::nothrow) std::shared_ptr<State>(state_);
    if (!shared)
        return false;
    TID tid = 0;
    if (DosCreateThread(&tid, Helper, reinterpret_cast<ULONG_PTR>(shared), CREATE_READY, kHelperStack) !=
        NO_ERROR) {
        delete shared;
        return false;
    }
    state_->helperStarted = true;
    return true;
}

void ProgressPacer::Helper(ULONG_PTR shared)
{
    const std::shared_ptr<State> state = *reinterpret_cast<std::shared_ptr<State>*>(shared);
    delete reinterpret_cast<std::shared_ptr<State>*>(shared);
    State& s = *state;
    std::unique_lock lock(s.mutex);
    while (!s.finished) {
        if (s.finishing.wait_for(lock, s.pace, [&] { return s.finished; }))
            break;
        // The worker may have posted during the wait: at a pace of 16 ms, a post 5 ms old leaves
        // the noted track for the next round.
        if (Clock::now() - s.lastPost >= s.pace)
            s.postLatest(lock);
    }
}
