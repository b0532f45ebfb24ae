// Getting, dispatching, posting and sending messages.
#include "platform/pm/accelerators.h"
#include "platform/pm/clock.h"
#include "platform/pm/dialogs/dialog.h"
#include "platform/pm/message_queue.h"
#include "platform/pm/message_trace.h"
#include "platform/pm/win.h"
#include "platform/pm/window_record.h"

namespace pm {

namespace {
// Carries messages to window procedures by two paths. A posted message is stamped with the time,
// queued for the window's owner, taken out by WinGetMsg or WinPeekMsg and handed on by
// WinDispatchMsg. A sent message skips that loop: it runs at once on the calling thread or goes
// through the owner's queue for an answer. The window lock covers only the lookup of a queue or
// procedure and is released before the procedure runs.
ULONG now()
{
    return WinGetCurrentTime(0);
}

thread_local ULONG lastMessageTime = 0;  // of the message this thread last took from its queue

// Null comes back both for an unknown window and for one without a queue; found tells them apart,
// which WinSendMsg needs. The shared pointer keeps the queue alive after the lock is released.
std::shared_ptr<MessageQueue> ownerQueue(HWND hwnd, bool* found)
{
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    *found = w != nullptr;
    return w ? w->queue : nullptr;
}
// A key posted for the focus goes to the focus window as it is now, when
// that window belongs to the queue the key was taken from.
void routeKey(QMSG* msg)
{
    if (msg->msg != PMM_KEY)
        return;
    // The key becomes WM_CHAR even when the focus belongs to another queue; it then keeps the
    // window it was posted to.
    msg->msg = WM_CHAR;
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    bool found = false;
    if (focus && ownerQueue(focus, &found) == currentQueue())
        msg->hwnd = focus;
}
}  // namespace

namespace {
thread_local Delivery delivering = Delivery::Sent;
}  // namespace

MRESULT callWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, Delivery delivery)
{
    PFNWP proc = nullptr;
    {
        WindowLockGuard lock(windowLock());
        if (Window* w = findWindow(hwnd))
            proc = w->proc;
    }
    if (!proc)
        return 0;
    expectWindowLockFree("a window procedure");
    // Procedures nest: while a dispatched message runs as Posted, its procedure may send another
    // on the same thread, and putting the outer value back makes currentDelivery answer Posted
    // again.
    const Delivery outer = delivering;
    delivering = delivery;
    const MRESULT result = proc(hwnd, msg, mp1, mp2);
    delivering = outer;
    return result;
}

Delivery currentDelivery()
{
    return delivering;
}

}  // namespace pm

using namespace pm;

BOOL WinGetMsg(HAB, QMSG* msg, HWND filter, ULONG first, ULONG last)
{
    auto queue = currentQueue();
    if (!queue || !msg)
        return FALSE;
    queue->next(msg, filter, first, last, Removal::Remove, WhenEmpty::Wait);
    lastMessageTime = msg->time;
    routeKey(msg);
    translateAccelerator(msg);
    return msg->msg == WM_QUIT ? FALSE : TRUE;
}

BOOL WinPeekMsg(HAB, QMSG* msg, HWND filter, ULONG first, ULONG last, ULONG options)
{
    auto queue = currentQueue();
    if (!queue || !msg)
        return FALSE;
    const Removal removal = (options & PM_REMOVE) != 0 ? Removal::Remove : Removal::Keep;
    if (!queue->next(msg, filter, first, last, removal, WhenEmpty::Return))
        return FALSE;
    // A message left in the queue is returned without key routing or accelerators; those wait
    // until it is removed.
    if (removal == Removal::Remove) {
        lastMessageTime = msg->time;
        routeKey(msg);
        translateAccelerator(msg);
    }
    return TRUE;
}

ULONG WinQueryMsgTime(HAB)
{
    return lastMessageTime;
}

MRESULT WinDispatchMsg(HAB, const QMSG* msg)
{
    // A message for no window, as WinPostQueueMsg posts, reaches no procedure here; the loop must
    // handle it itself.
    if (!msg || msg->hwnd == 0)
        return 0;
    traceMessage(TraceEvent::Dispatch, msg->hwnd, msg->msg, msg->mp1, msg->mp2);
    return callWindowProc(msg->hwnd, msg->msg, msg->mp1, msg->mp2, Delivery::Posted);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    std::shared_ptr<MessageQueue> queue;
    if (hwnd == 0) {
        queue = currentQueue();
    } else {
        bool found = false;
        queue = ownerQueue(hwnd, &found);
    }
    if (!queue)
        return FALSE;
    traceMessage(TraceEvent::Post, hwnd, msg, mp1, mp2);
    queue->post(QMSG{hwnd, msg, mp1, mp2, now(), {0, 0}});
    return TRUE;
}

BOOL PmPostKey(HWND fallback, MPARAM mp1, MPARAM mp2)
{
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    // The second post matters when the focus window is gone or has no queue by then.
    return WinPostMsg(focus ? focus : fallback, PMM_KEY, mp1, mp2) || WinPostMsg(fallback, PMM_KEY, mp1, mp2);
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto queue = queueFromHandle(hmq);
    if (!queue)
        return FALSE;
    traceMessage(TraceEvent::Post, 0, msg, mp1, mp2);
    queue->post(QMSG{0, msg, mp1, mp2, now(), {0, 0}});
    return TRUE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    bool found = false;
    auto queue = ownerQueue(hwnd, &found);
    if (!found)
        return 0;
    traceMessage(TraceEvent::Send, hwnd, msg, mp1, mp2);
    // A window without a queue is called directly on the calling thread, like one of the thread's
    // own.
    if (!queue || queue == currentQueue())
        return callWindowProc(hwnd, msg, mp1, mp2);
    // The owner may need the window lock to answer, so waiting here with it held could deadlock.
    expectWindowLockFree("a send to another thread");
    return queue->sendFromOtherThread(hwnd, msg, mp1, mp2);
}

MRESULT WinSendDlgItemMsg(HWND dialog, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    HWND item = WinWindowFromID(dialog, id);
    return item ? WinSendMsg(item, msg, mp1, mp2) : 0;
}
