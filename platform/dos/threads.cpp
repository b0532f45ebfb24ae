/*
 * Starts detached threads and tracks their ends in a shared set of running ids, since a detached
 * thread cannot be joined. DosCreateThread enters the id, threadMain removes it after the function
 * returns and wakes the waiters, and DosWaitThread sleeps until it is gone. The registry's mutex
 * guards the set and the id counter.
 */
#include "platform/dos/threads.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "platform/dos/result_codes.h"

namespace {

// What a thread needs to know before it can be waited for: which ids are still
// running. An id leaves the set when its function returns.
struct ThreadRegistry {
    std::mutex mutex;
    std::condition_variable ended;
    std::unordered_set<TID> running;
    TID nextTid = 2;  // 1 is the main thread's
};

ThreadRegistry& registry()
{
    static ThreadRegistry* r = new ThreadRegistry;  // outlives threads still running at exit
    return *r;
}

// Stays 1 on a thread that threadMain did not start.
thread_local TID currentTid = 1;
std::atomic<ULONG> failingCreations{0};  // FailThreadCreations

// Enough for the layer's own calls (and a sanitizer's) on any thread.
constexpr std::size_t MinimumStack = 512 * 1024;

// Lives on the heap because the creator may return before the new thread reads it. threadMain
// deletes it, or startThread does when no thread was created.
struct StartRecord {
    TID tid;
    PFNTHREAD function;
    ULONG_PTR argument;
};

void* threadMain(void* raw)
{
    StartRecord start = *static_cast<StartRecord*>(raw);
    delete static_cast<StartRecord*>(raw);
    currentTid = start.tid;
    start.function(start.argument);
    ThreadRegistry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        // Reached when the function returns; leaving it through pthread_exit would keep the id in
        // the set and its waiters asleep.
        r.running.erase(start.tid);
    }
    r.ended.notify_all();
    return nullptr;
}

APIRET startThread(TID tid, PFNTHREAD function, ULONG_PTR argument, ULONG stackSize)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return ERROR_NOT_ENOUGH_MEMORY;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // A request for 8192 bytes, for example, is raised to 524288.
    pthread_attr_setstacksize(&attributes, std::max<std::size_t>(stackSize, MinimumStack));
    auto* start = new StartRecord{tid, function, argument};
    pthread_t thread;
    int error = pthread_create(&thread, &attributes, threadMain, start);
    pthread_attr_destroy(&attributes);
    if (error == 0)
        return NO_ERROR;
    delete start;
    return error == EAGAIN ? ERROR_MAX_THRDS_REACHED : ERROR_NOT_ENOUGH_MEMORY;
}

}  // namespace

APIRET DosCreateThread(TID* tid, PFNTHREAD function, ULONG_PTR argument, ULONG flags, ULONG stackSize)
{
    if (!tid || !function || flags != CREATE_READY)
        return ERROR_INVALID_PARAMETER;
    // Each failed creation takes one from the counter. The exchange repeats if another thread
    // changed the value meanwhile, so two creators cannot use up the same failure. Calls with bad
    // parameters return earlier and use up none.
    for (ULONG left = failingCreations; left > 0; left = failingCreations)
        if (failingCreations.compare_exchange_weak(left, left - 1))
            return ERROR_MAX_THRDS_REACHED;
    ThreadRegistry& r = registry();
    TID newTid;
    {
        std::lock_guard lock(r.mutex);
        newTid = r.nextTid++;
        // The id goes in before the thread starts. A short function could otherwise end first, its
        // removal would find nothing, and the id would then stay in the set for good.
        r.running.insert(newTid);
    }
    APIRET rc = startThread(newTid, function, argument, stackSize);
    if (rc != NO_ERROR) {
        std::lock_guard lock(r.mutex);
        // The id is withdrawn but its number is not reused.
        r.running.erase(newTid);
        return rc;
    }
    *tid = newTid;
    return NO_ERROR;
}

APIRET DosWaitThread(TID* tid, ULONG option)
{
    if (!tid || (option != DCWW_WAIT && option != DCWW_NOWAIT))
        return ERROR_INVALID_PARAMETER;
    ThreadRegistry& r = registry();
    std::unique_lock lock(r.mutex);
    if (!r.running.contains(*tid))
        return ERROR_INVALID_THREADID;
    if (option == DCWW_NOWAIT)
        return ERROR_THREAD_NOT_TERMINATED;
    // Checked after DCWW_NOWAIT, so a thread may still ask about itself and learns that it is
    // running.
    if (*tid == currentTid)  // a thread cannot outlive its own wait
        return ERROR_INVALID_THREADID;
    // *tid is read again at each wake, so the caller must keep the variable alive and unchanged
    // until the wait ends.
    r.ended.wait(lock, [&] { return !r.running.contains(*tid); });
    return NO_ERROR;
}

APIRET DosSleep(ULONG milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return NO_ERROR;
}

namespace dos {

void FailThreadCreations(ULONG count)
{
    failingCreations = count;
}

}  // namespace dos
