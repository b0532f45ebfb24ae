/*
 * A thread waits for the destructor's signal and ends the process with status 3 if the limit
 * passes first.
 */
#include "tests/support/watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace testing_support {

Watchdog::Watchdog(std::chrono::seconds limit, std::string what) : what_(std::move(what))
{
    thread_ = std::thread([this, limit] {
        std::unique_lock lock(mutex_);
        // The predicate catches a finish signalled before this wait began, and ignores spurious
        // wake-ups.
        if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
            std::fprintf(stderr, "watchdog: %s did not finish within %lld s\n", what_.c_str(),
                         static_cast<long long>(limit.count()));
            std::fflush(stderr);
            // Skips destructors and exit handlers, which might themselves wait on the stuck test.
            std::_Exit(3);
        }
    });
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    done_.notify_all();
    thread_.join();
}

}  // namespace testing_support
