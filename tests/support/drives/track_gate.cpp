/*
 * Holds a worker's request for one chosen track until the test opens the gate, a watched semaphore
 * is posted or the longest hold runs out, and tells the test when that track is reached.
 */
#include "tests/support/drives/track_gate.h"

#include "platform/dos/semaphores.h"

namespace dos::drives {

namespace {
// How often a held request looks at the semaphore it watches.
constexpr auto kLookInterval = std::chrono::milliseconds(1);
constexpr auto kLongestHold = std::chrono::minutes(1);
}  // namespace

TrackGate::TrackGate(USHORT cylinder, USHORT head, HEV opensOnPost)
    : cylinder_(cylinder), head_(head), opensOnPost_(opensOnPost)
{
}

// The unused lock parameter makes callers show that they hold the mutex guarding open_. A zero
// handle means no semaphore is watched.
bool TrackGate::opened(std::unique_lock<std::mutex>&) const
{
    if (open_)
        return true;
    ULONG posts = 0;
    return opensOnPost_ && DosQueryEventSem(opensOnPost_, &posts) == 0 && posts != 0;
}

void TrackGate::pass(USHORT cylinder, USHORT head)
{
    if (cylinder != cylinder_ || head != head_)
        return;
    std::unique_lock lock(mutex_);
    reached_ = true;
    changed_.notify_all();
    const auto giveUp = std::chrono::steady_clock::now() + kLongestHold;
    // Posting the semaphore does not notify changed_, so the wait is cut into short looks.
    while (!opened(lock) && std::chrono::steady_clock::now() < giveUp)
        changed_.wait_for(lock, kLookInterval);
}

bool TrackGate::waitUntilReached(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return reached_; });
}

void TrackGate::open()
{
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
}

bool TrackGate::reached() const
{
    std::lock_guard lock(mutex_);
    return reached_;
}

}  // namespace dos::drives
