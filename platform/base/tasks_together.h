// A few pieces of one job run at the same time, each on a thread of its own,
// for work that spreads over the processors (parsing a large file in pieces,
// with the page faults of each piece's fresh memory on its own processor).
#pragma once

#include <cstddef>
#include <functional>

namespace base {

// Runs task(0) to task(n - 1) at the same time and returns when all are
// done: task(0) on the calling thread, every other on a thread started for
// it. A task whose thread cannot be started is run on the calling thread
// after task(0), so every task runs exactly once either way.
void runTogether(std::size_t n, const std::function<void(std::size_t)>& task);

// How many tasks the machine runs at once; at least 1.
std::size_t processorCount() noexcept;

}  // namespace base
