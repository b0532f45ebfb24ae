// runTogether: every task runs exactly once, at the same time as the others,
// and all are done when it returns.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/base/tasks_together.h"
#include "tests/support/watchdog.h"

namespace {

using namespace std::chrono_literals;

TEST(TasksTogether, EveryTaskRunsOnceAndIsDoneOnReturn)
{
    testing_support::Watchdog watchdog{60s, "tasks together"};
    for (std::size_t n : {0u, 1u, 2u, 9u}) {
        std::vector<int> runs(n, 0);
        base::runTogether(n, [&](std::size_t i) { ++runs[i]; });
        EXPECT_EQ(runs, std::vector<int>(n, 1)) << n << " tasks";
    }
}

// Each task waits until all have started: run one after another, they would never end.
TEST(TasksTogether, TheTasksRunAtTheSameTimeOnThreadsOfTheirOwn)
{
    testing_support::Watchdog watchdog{60s, "tasks together"};
    constexpr std::size_t n = 4;
    std::atomic<std::size_t> started{0};
    std::mutex lock;
    std::set<std::thread::id> threads;
    base::runTogether(n, [&](std::size_t) {
        {
            std::lock_guard<std::mutex> guard(lock);
            threads.insert(std::this_thread::get_id());
        }
        ++started;
        while (started.load() < n) {
            std::this_thread::yield();
        }
    });
    EXPECT_EQ(threads.size(), n);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 1u);  // the first on the caller's
}

}  // namespace
