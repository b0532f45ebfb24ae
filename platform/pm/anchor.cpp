// Connecting threads to the window services and giving them message queues.
#include <atomic>
#include <map>
#include <string>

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
        std::lock_guard lock(registryMutex);
        if (!haveBackend()) {
            std::string why;
            auto created = CreateBackend(&why);
            if (!created) {
                failureReason = why.empty() ? "the display cannot be reached" : why;
                return 0;
            }
            installBackend(std::move(created));
        }
        if (!guiThreadKnown) {
            // The thread that first connects draws: toolkits want their widgets on one thread.
            guiThread = std::this_thread::get_id();
            guiThreadKnown = true;
        }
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
    bool gui = guiThreadKnown && guiThread == std::this_thread::get_id();
    auto queue = std::make_shared<MessageQueue>(handle, gui);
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

HMQ WinQueueFromThread()
{
    return threadQueue ? threadQueue->handle() : 0;
}
