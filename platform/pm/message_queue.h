// A thread's message queue: messages posted to its windows, and messages sent
// to them from other threads, which are handled before posted ones.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/pm/types.h"

namespace pm {

class MessageQueue;

// A message sent from one thread to a window of another, waiting for its answer.
struct PendingSend {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    MRESULT result = 0;                    // written before done is set
    std::atomic<bool> done{false};         // read by the sender without the target's lock
    std::shared_ptr<MessageQueue> sender;  // woken when done; null for a thread without a queue
    std::condition_variable doneNoQueue;   // used when there is no sender queue
};

// Whether a message taken from the queue leaves it (PM_REMOVE) or stays.
enum class Removal {
    Keep,
    Remove
};
// What next() does when no message in the filter is there.
enum class WhenEmpty {
    Return,
    Wait
};

// Whether the queue's thread is the one the drawing back end runs on, where
// waiting also lets the toolkit deliver its input.
enum class QueueThread {
    Other,
    Gui
};

class MessageQueue : public std::enable_shared_from_this<MessageQueue> {
public:
    MessageQueue(HMQ handle, QueueThread thread);

    HMQ handle() const { return handle_; }
    std::thread::id thread() const { return thread_; }

    // Any thread. Never blocks; the queue grows as needed so nothing is lost.
    void post(const QMSG& msg);
    // Called on the sending thread: hands the message to this queue's thread
    // and waits for the answer, handling what is sent to the sender meanwhile.
    MRESULT sendFromOtherThread(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    // On the owning thread: handles every message sent from other threads.
    void handleIncomingSends();
    // On the owning thread: the next posted message in the filter, after the
    // pending sends have been handled.
    bool next(QMSG* out, HWND filter, ULONG first, ULONG last, Removal removal, WhenEmpty whenEmpty);

    // Any thread, for tests that must know a state rather than wait for it:
    // the sends from other threads not yet taken, and whether the owning
    // thread sleeps for want of work (on the GUI thread, in the drawing
    // back end).
    std::size_t pendingSends();
    bool isWaiting();

    // The queue is going away: answers every pending send with 0.
    void close();
    void wake();

private:
    bool takePosted(QMSG* out, HWND filter, ULONG first, ULONG last, Removal removal);
    void waitForWork(std::unique_lock<std::mutex>& lock);
    void complete(const std::shared_ptr<PendingSend>& send);

    HMQ handle_;
    std::thread::id thread_;
    bool gui_;
    bool closed_ = false;
    std::mutex mutex_;
    std::condition_variable work_;
    bool woken_ = false;
    bool waiting_ = false;
    std::deque<QMSG> posted_;
    std::deque<std::shared_ptr<PendingSend>> incoming_;
};

// The calling thread's queue, or null.
std::shared_ptr<MessageQueue> currentQueue();
// The queue with this handle, or null.
std::shared_ptr<MessageQueue> queueFromHandle(HMQ hmq);

// How the message a window procedure is handling reached it.
enum class Delivery {
    Sent,    // by WinSendMsg (from this thread or another) or by the layer itself
    Posted,  // taken from the queue and dispatched
};

// Calls a window's procedure on the current thread (which must own it).
MRESULT callWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, Delivery delivery = Delivery::Sent);

// How the message being handled on this thread now arrived; Sent outside
// any window procedure. For tests that record the order of messages.
Delivery currentDelivery();

}  // namespace pm
