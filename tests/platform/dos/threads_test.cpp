// Threads: the argument arrives whole, and waiting tells a running thread from
// an ended one the way the copy dialog relies on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/dos/dos.h"
#include "tests/support/watchdog.h"

using namespace std::chrono_literals;

namespace {

// A worker held at a gate gives the first test a thread that is certainly running, which it then
// lets go to see how the answers of DosWaitThread change. The gate's two atomics are what the
// threads share: seen tells that the worker has started, open lets it end. The other tests use a
// function that returns at once, to check ids, refused arguments and creations that are made to
// fail.
struct Gate {
    std::atomic<bool> open{false};
    std::atomic<ULONG_PTR> seen{0};
};

void waitAtGate(ULONG_PTR argument)
{
    auto* gate = reinterpret_cast<Gate*>(argument);
    // Stored before the loop, so a value other than zero tells the test that the worker is running
    // and has its argument.
    gate->seen = argument;
    while (!gate->open)
        std::this_thread::sleep_for(1ms);
}

void endAtOnce(ULONG_PTR)
{
}

}  // namespace

TEST(Threads, TheArgumentCarriesAWholeAddressAndWaitingFollowsTheThreadsLife)
{
    testing_support::Watchdog watchdog(20s, "thread test");
    static_assert(sizeof(ULONG_PTR) == sizeof(void*));
    // The worker reads the gate through a bare address, so the gate must outlive it; the wait with
    // DCWW_WAIT comes before the gate is destroyed.
    auto gate = std::make_unique<Gate>();
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, waitAtGate, reinterpret_cast<ULONG_PTR>(gate.get()), CREATE_READY, 4096),
              NO_ERROR);
    EXPECT_NE(tid, 0u);
    while (gate->seen == 0)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(gate->seen, reinterpret_cast<ULONG_PTR>(gate.get()));

    // The gate is still closed, so the thread cannot have ended and the answer is not a matter of
    // timing.
    EXPECT_EQ(DosWaitThread(&tid, DCWW_NOWAIT), ERROR_THREAD_NOT_TERMINATED);
    gate->open = true;
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
    // Ended: both kinds of wait answer at once that there is no such thread.
    EXPECT_EQ(DosWaitThread(&tid, DCWW_NOWAIT), ERROR_INVALID_THREADID);
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), ERROR_INVALID_THREADID);
}

TEST(Threads, NoThreadYetAndEveryNewThreadHasItsOwnId)
{
    testing_support::Watchdog watchdog(20s, "thread test");
    TID none = 0;  // the dialog's workerTid before its first worker
    EXPECT_EQ(DosWaitThread(&none, DCWW_NOWAIT), ERROR_INVALID_THREADID);
    EXPECT_EQ(DosWaitThread(&none, DCWW_WAIT), ERROR_INVALID_THREADID);

    TID first = 0, second = 0;
    ASSERT_EQ(DosCreateThread(&first, endAtOnce, 0, CREATE_READY, 4096), NO_ERROR);
    ASSERT_EQ(DosCreateThread(&second, endAtOnce, 0, CREATE_READY, 4096), NO_ERROR);
    EXPECT_NE(first, second);
    DosWaitThread(&first, DCWW_WAIT);
    DosWaitThread(&second, DCWW_WAIT);
    EXPECT_EQ(DosWaitThread(&second, DCWW_NOWAIT), ERROR_INVALID_THREADID);

    TID tid = 0;
    EXPECT_EQ(DosCreateThread(&tid, nullptr, 0, CREATE_READY, 4096), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosWaitThread(&tid, 7), ERROR_INVALID_PARAMETER);
}

TEST(Threads, CreationsMadeToFailFailAsManyTimesAsAskedAndLeaveNoThread)
{
    testing_support::Watchdog watchdog(20s, "thread test");
    // The next two creations use up the two failures, so the third one succeeds.
    dos::FailThreadCreations(2);
    TID tid = 77;
    EXPECT_EQ(DosCreateThread(&tid, endAtOnce, 0, CREATE_READY, 4096), ERROR_MAX_THRDS_REACHED);
    EXPECT_EQ(DosCreateThread(&tid, endAtOnce, 0, CREATE_READY, 4096), ERROR_MAX_THRDS_REACHED);
    EXPECT_EQ(tid, 77u);  // untouched
    ASSERT_EQ(DosCreateThread(&tid, endAtOnce, 0, CREATE_READY, 4096), NO_ERROR);
    EXPECT_NE(tid, 77u);
    DosWaitThread(&tid, DCWW_WAIT);
}
