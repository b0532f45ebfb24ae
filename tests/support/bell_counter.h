// Counts the display's bells while it lives, from any thread, and puts the
// bell it replaced back at the end.
#pragma once

#include <atomic>

#include "platform/base/display_bell.h"

namespace testing_support {

class BellCounter {
public:
    BellCounter() : previous_(platform::setDisplayBell(ring)) { rung = 0; }
    ~BellCounter() { platform::setDisplayBell(previous_); }
    BellCounter(const BellCounter&) = delete;
    BellCounter& operator=(const BellCounter&) = delete;

    static int count() { return rung; }

private:
    static bool ring()
    {
        ++rung;
        return true;
    }
    static inline std::atomic<int> rung{0};
    platform::DisplayBell previous_;
};

}  // namespace testing_support
