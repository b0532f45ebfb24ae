#include "tests/support/watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace testing_support {

// The constructor returns only once the thread waits: a test that forks
// right after (to run the program as another user) must not catch it half
// started, inside the allocator, whose lock the child would then never get.
Watchdog::Watchdog(std::chrono::seconds limit, std::string what) : what_(std::move(what))
{
    std::unique_lock lock(mutex_);
    thread_ = std::thread([this, limit] {
        std::unique_lock lock(mutex_);
        started_ = true;
        done_.notify_all();
        if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
            std::fprintf(stderr, "watchdog: %s did not finish within %lld s\n", what_.c_str(),
                         static_cast<long long>(limit.count()));
            std::fflush(stderr);
            std::_Exit(3);
        }
    });
    done_.wait(lock, [this] { return started_; });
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
