/*
 * Spreads numbered calls over threads; the caller's thread takes 0 and any that got no thread,
 * then joins the rest.
 */
#include "platform/base/tasks_together.h"

#include <system_error>
#include <thread>
#include <vector>

namespace base {

void runTogether(std::size_t n, const std::function<void(std::size_t)>& task)
{
    std::vector<std::thread> threads;
    std::vector<std::size_t> leftOver;
    // With room for n, adding a thread never reallocates the vector.
    threads.reserve(n);
    for (std::size_t i = 1; i < n; ++i) {
        try {
            threads.emplace_back(task, i);
        } catch (const std::system_error&) {
            leftOver.push_back(i);
        }
    }
    if (n > 0) {
        task(0);
    }
    for (std::size_t i : leftOver) {
        task(i);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

std::size_t processorCount() noexcept
{
    const unsigned count = std::thread::hardware_concurrency();
    // The library reports 0 when it cannot tell the count.
    return count > 0 ? count : 1;
}

}  // namespace base
