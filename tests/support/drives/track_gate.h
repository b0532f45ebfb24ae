// A gate a test drive holds one track's request at, so that a test can act
// while a worker is known to be in the middle of a disk: the request waits
// until the test opens the gate, or, when the gate watches an event
// semaphore, until that is posted (a user abandoning the step just as the
// drive serves that track).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/base/types.h"

namespace dos::drives {

class TrackGate {
public:
    TrackGate(USHORT cylinder, USHORT head, HEV opensOnPost = 0);

    // On the worker's thread: holds while (cylinder, head) is the gate's track
    // and the gate is shut. Gives up after a minute, so a broken test cannot
    // hold a worker for ever.
    void pass(USHORT cylinder, USHORT head);

    // On the test's thread.
    bool waitUntilReached(std::chrono::milliseconds limit);
    void open();
    bool reached() const;

private:
    bool opened(std::unique_lock<std::mutex>& lock) const;

    const USHORT cylinder_;
    const USHORT head_;
    const HEV opensOnPost_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool open_ = false;
};

}  // namespace dos::drives
