// Connecting threads to the window services and giving them message queues.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/pm/backend.h"
#include "platform/pm/builtin_classes.h"
#include "platform/pm/message_queue.h"
#include "platform/pm/win.h"
#include "platform/pm/window_table.h"

namespace pm {

namespace {
std::mutex registryMutex;
std::map<HMQ, std::shared_ptr<MessageQueue>>& registry()
{
    static std::map<HMQ, std::shared_ptr<MessageQueue>> queues;
    return queues;
}
HMQ nextQueueHandle = 1;
std::atomic<HAB> nextAnchor{1};
thread_local std::shared_ptr<MessageQueue> threadQueue;
thread_local HAB threadAnchor = 0;
std::string failureReason;
std::once_flag classesOnce;
std::thread::id guiThread;
bool guiThreadKnown = false;
std::condition_variable backendInstalled;  // with registryMutex

// How long a thread that connects before the main thread waits for it, when
// the back end may only start there.
constexpr auto kMainThreadPatience = std::chrono::seconds(10);

bool onMainThread()
{
    return ::gettid() == ::getpid();
}

// Starts the back end on this thread and makes it the GUI thread. False, with
// failureReason set, when it cannot start.
bool startBackendHere()
{
    std::string why;
    auto created = createBackend(&why);
    if (!created) {
        failureReason = why.empty() ? "the display cannot be reached" : why;
        return false;
    }
    installBackend(std::move(created));
    // The thread that starts the back end draws: toolkits want their widgets on one thread.
    guiThread = std::this_thread::get_id();
    guiThreadKnown = true;
    backendInstalled.notify_all();
    return true;
}

// Whichever thread drives the program (a test's user, a screenshot tool),
// a back end that must live on the main thread is started there: another
// thread that connects first waits for the main thread to connect.
bool connectToBackend(std::unique_lock<std::mutex>& lock)
{
    if (haveBackend()) {
        if (!guiThreadKnown) {  // a back end a test installed: the first thread to connect draws
            guiThread = std::this_thread::get_id();
            guiThreadKnown = true;
        }
        return true;
    }
    if (!BackendNeedsMainThread() || onMainThread())
        return startBackendHere();
    if (!backendInstalled.wait_for(lock, kMainThreadPatience, [] { return haveBackend(); })) {
        failureReason = "the main thread never connected to the display";
        return false;
    }
    return true;
}
}  // namespace

std::shared_ptr<MessageQueue> currentQueue()
{
    return threadQueue;
}

std::shared_ptr<MessageQueue> queueFromHandle(HMQ hmq)
{
    std::lock_guard lock(registryMutex);
    auto it = registry().find(hmq);
    return it == registry().end() ? nullptr : it->second;
}

}  // namespace pm

using namespace pm;

HAB WinInitialize(ULONG)
{
    if (threadAnchor)
        return threadAnchor;
    {
        std::unique_lock lock(registryMutex);
        if (!connectToBackend(lock))
            return 0;
    }
    ensureDesktop();
    std::call_once(classesOnce, registerBuiltinClasses);
    threadAnchor = nextAnchor++;
    return threadAnchor;
}

const char* PmInitializeFailureReason()
{
    return failureReason.c_str();
}

BOOL WinTerminate(HAB hab)
{
    if (!threadAnchor || hab != threadAnchor)
        return FALSE;
    threadAnchor = 0;
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG)
{
    if (!threadAnchor || hab != threadAnchor || threadQueue)
        return 0;
    std::lock_guard lock(registryMutex);
    HMQ handle = nextQueueHandle++;
    const QueueThread thread =
        guiThreadKnown && guiThread == std::this_thread::get_id() ? QueueThread::Gui : QueueThread::Other;
    auto queue = std::make_shared<MessageQueue>(handle, thread);
    registry()[handle] = queue;
    threadQueue = queue;
    return handle;
}

BOOL WinDestroyMsgQueue(HMQ hmq)
{
    if (!threadQueue || threadQueue->handle() != hmq)
        return FALSE;
    std::vector<HWND> owned;
    {
        WindowLockGuard lock(windowLock());
        owned = windowsOfQueue(threadQueue.get());
    }
    for (HWND hwnd : owned)
        WinDestroyWindow(hwnd);  // a window already gone with its parent is ignored
    threadQueue->close();
    {
        std::lock_guard lock(registryMutex);
        registry().erase(hmq);
    }
    threadQueue.reset();
    return TRUE;
}
