/*
 * The time is a real or frozen base plus everything advanceClock has added.
 */
#include "platform/pm/clock.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<ULONG> skipped{0};     // what advanceClock added
std::atomic<bool> stopped{false};  // stopClock: real time does not count
std::atomic<ULONG> realWhenStopped{0};

ULONG realMilliseconds()
{
    using namespace std::chrono;
    return static_cast<ULONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

ULONG WinGetCurrentTime(HAB)
{
    const ULONG real = stopped.load(std::memory_order_acquire)
                           ? realWhenStopped.load(std::memory_order_relaxed)
                           : realMilliseconds();
    return real + skipped.load(std::memory_order_relaxed);
}

namespace pm {

void advanceClock(ULONG ms)
{
    skipped.fetch_add(ms, std::memory_order_relaxed);
}

void stopClock()
{
    // Stored before the flag is released, so a reader that sees stopped as true also sees this
    // value.
    realWhenStopped.store(realMilliseconds(), std::memory_order_relaxed);
    stopped.store(true, std::memory_order_release);
}

void runClock()
{
    // Skipped time stays: stopped at 1000 and advanced by 50 gives 1050; restarted at real time
    // 1300, the clock reads 1350.
    stopped.store(false, std::memory_order_release);
}

}  // namespace pm
