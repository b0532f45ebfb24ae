/*
 * Keeps event semaphores as post counts in one table, found by handle and guarded by one mutex. No
 * call sleeps until a post arrives, so a caller that wants to wait has to query repeatedly. Post
 * and reset judge their result by the count they found, not by the one they leave.
 */
#include "platform/dos/semaphores.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/dos/result_codes.h"

namespace {

constexpr ULONG MaximumPostCount = 0xFFFF;

struct EventSemaphores {
    std::mutex mutex;
    std::unordered_map<HEV, ULONG> postCounts;
    // Handles count upwards, so a closed one is not handed out again at once and its late users
    // get ERROR_INVALID_HANDLE.
    HEV nextHandle = 0x8000;
};

EventSemaphores& semaphores()
{
    static EventSemaphores* s = new EventSemaphores;  // used by threads still running at exit
    return *s;
}

}  // namespace

APIRET DosCreateEventSem(PCSZ name, HEV* hev, ULONG attributes, BOOL initiallyPosted)
{
    if (name)
        return ERROR_NOT_SUPPORTED;
    if (!hev || (attributes & ~DC_SEM_SHARED) != 0)
        return ERROR_INVALID_PARAMETER;
    EventSemaphores& s = semaphores();
    std::lock_guard lock(s.mutex);
    HEV handle = s.nextHandle++;
    // A semaphore created as posted starts at 1, so the first post to it already returns
    // ERROR_ALREADY_POSTED.
    s.postCounts[handle] = initiallyPosted ? 1 : 0;
    *hev = handle;
    return NO_ERROR;
}

APIRET DosCloseEventSem(HEV hev)
{
    EventSemaphores& s = semaphores();
    std::lock_guard lock(s.mutex);
    return s.postCounts.erase(hev) ? NO_ERROR : ERROR_INVALID_HANDLE;
}

APIRET DosResetEventSem(HEV hev, ULONG* postCount)
{
    EventSemaphores& s = semaphores();
    std::lock_guard lock(s.mutex);
    auto it = s.postCounts.find(hev);
    if (it == s.postCounts.end())
        return ERROR_INVALID_HANDLE;
    ULONG previous = it->second;
    it->second = 0;
    if (postCount)
        *postCount = previous;
    return previous == 0 ? ERROR_ALREADY_RESET : NO_ERROR;
}

APIRET DosPostEventSem(HEV hev)
{
    EventSemaphores& s = semaphores();
    std::lock_guard lock(s.mutex);
    auto it = s.postCounts.find(hev);
    if (it == s.postCounts.end())
        return ERROR_INVALID_HANDLE;
    // At 65535 the count stays as it is, and further posts are refused until a reset.
    if (it->second >= MaximumPostCount)
        return ERROR_TOO_MANY_POSTS;
    // The old count is compared and then raised: 0 becomes 1 with NO_ERROR, 1 becomes 2 with
    // ERROR_ALREADY_POSTED.
    return it->second++ == 0 ? NO_ERROR : ERROR_ALREADY_POSTED;
}

APIRET DosQueryEventSem(HEV hev, ULONG* postCount)
{
    if (!postCount)
        return ERROR_INVALID_PARAMETER;
    EventSemaphores& s = semaphores();
    std::lock_guard lock(s.mutex);
    auto it = s.postCounts.find(hev);
    if (it == s.postCounts.end())
        return ERROR_INVALID_HANDLE;
    *postCount = it->second;
    return NO_ERROR;
}
