/*
 * Carries messages between threads. Other threads add to posted_ or incoming_ under mutex_ and
 * then call wake(); the owning thread drains both in next(), sends first, and sleeps in
 * waitForWork() when nothing fits. A thread that sends waits for its PendingSend to be completed
 * and meanwhile serves its own queue. After close() posts are dropped and sends answer 0.
 */
#include "platform/pm/message_queue.h"

#include "platform/pm/backend.h"
#include "platform/pm/messages.h"
#include "platform/pm/window_record.h"

namespace pm {

namespace {
// The GUI thread waits in slices so a lost wake-up costs latency, never a hang.
constexpr std::chrono::milliseconds kGuiWaitSlice{50};

// A filter of 0 admits every window, and a range of 0 to 0 every message; otherwise both ends of
// the range are included.
bool inFilter(const QMSG& m, HWND filter, ULONG first, ULONG last)
{
    if (filter != 0 && m.hwnd != filter)
        return false;
    if (first == 0 && last == 0)
        return true;
    return m.msg >= first && m.msg <= last;
}
}  // namespace

// The queue belongs to the thread that constructs it.
MessageQueue::MessageQueue(HMQ handle, QueueThread thread)
    : handle_(handle), thread_(std::this_thread::get_id()), gui_(thread == QueueThread::Gui)
{
}

void MessageQueue::post(const QMSG& msg)
{
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return;
        posted_.push_back(msg);
    }
    // Called after the lock is released, because wake() locks the same non-recursive mutex.
    wake();
}

void MessageQueue::wake()
{
    {
        std::lock_guard lock(mutex_);
        // The flag outlives the notification, so an owner that has not yet gone to sleep finds it
        // and does not wait.
        woken_ = true;
    }
    work_.notify_all();
    if (gui_ && haveBackend())
        backend().wake();
}

MRESULT MessageQueue::sendFromOtherThread(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto send = std::make_shared<PendingSend>();
    send->hwnd = hwnd;
    send->msg = msg;
    send->mp1 = mp1;
    send->mp2 = mp2;
    send->sender = currentQueue();
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return 0;
        incoming_.push_back(send);
    }
    wake();

    if (!send->sender) {
        std::unique_lock lock(mutex_);
        send->doneNoQueue.wait(lock, [&] { return send->done.load(); });
        return send->result;
    }
    // While waiting, answer what other threads send to this one, so two
    // threads sending to each other never deadlock. Only the sender's own lock
    // is taken here: holding two queues' locks at once could deadlock.
    MessageQueue& self = *send->sender;
    for (;;) {
        self.handleIncomingSends();
        if (send->done.load(std::memory_order_acquire))
            return send->result;
        std::unique_lock own(self.mutex_);
        // Checked again under the sender's own lock, since a send may have come in since the
        // drain. If done is set just after this test, complete() still sets woken_, and
        // waitForWork() returns.
        if (!self.incoming_.empty() || send->done.load(std::memory_order_acquire))
            continue;
        self.waitForWork(own);
    }
}

// The result must be written before this call: the release store publishes it to the sender's
// acquire load.
void MessageQueue::complete(const std::shared_ptr<PendingSend>& send)
{
    {
        // Under this queue's lock so a sender without a queue cannot miss it.
        std::lock_guard lock(mutex_);
        send->done.store(true, std::memory_order_release);
    }
    send->doneNoQueue.notify_all();
    if (send->sender)
        send->sender->wake();
}

void MessageQueue::handleIncomingSends()
{
    for (;;) {
        std::shared_ptr<PendingSend> send;
        {
            std::lock_guard lock(mutex_);
            if (incoming_.empty())
                return;
            send = incoming_.front();
            incoming_.pop_front();
        }
        // Runs without the lock, because the window procedure may itself post or send to this
        // queue.
        send->result = callWindowProc(send->hwnd, send->msg, send->mp1, send->mp2);
        complete(send);
    }
}

// The caller must hold mutex_. Takes the oldest match; messages passed over keep their order.
bool MessageQueue::takePosted(QMSG* out, HWND filter, ULONG first, ULONG last, Removal removal)
{
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (!inFilter(*it, filter, first, last))
            continue;
        *out = *it;
        if (removal == Removal::Remove)
            posted_.erase(it);
        return true;
    }
    return false;
}

// Enters and leaves with the lock held. It may return with no work there, as after an old wake-up
// or an expired slice, so callers loop and look again.
void MessageQueue::waitForWork(std::unique_lock<std::mutex>& lock)
{
    if (woken_) {
        woken_ = false;
        return;
    }
    waiting_ = true;
    if (gui_ && haveBackend()) {
        // Other threads must be able to post while the back end waits.
        lock.unlock();
        backend().waitOnGuiThread(kGuiWaitSlice);
        lock.lock();
        waiting_ = false;
        woken_ = false;
        return;
    }
    work_.wait(lock, [this] { return woken_; });
    waiting_ = false;
    woken_ = false;
}

std::size_t MessageQueue::pendingSends()
{
    std::lock_guard lock(mutex_);
    return incoming_.size();
}

bool MessageQueue::isWaiting()
{
    std::lock_guard lock(mutex_);
    return waiting_;
}

bool MessageQueue::next(QMSG* out, HWND filter, ULONG first, ULONG last, Removal removal, WhenEmpty whenEmpty)
{
    for (;;) {
        handleIncomingSends();
        std::unique_lock lock(mutex_);
        // A send that arrived after the drain still goes ahead of posted messages.
        if (!incoming_.empty())
            continue;
        if (takePosted(out, filter, first, last, removal))
            return true;
        if (whenEmpty == WhenEmpty::Return) {
            lock.unlock();
            // Let the toolkit deliver input even to a thread that only peeks.
            if (gui_ && haveBackend())
                backend().waitOnGuiThread(std::chrono::milliseconds(0));
            std::lock_guard again(mutex_);
            return takePosted(out, filter, first, last, removal);
        }
        waitForWork(lock);
    }
}

void MessageQueue::close()
{
    std::deque<std::shared_ptr<PendingSend>> pending;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        // Moved out first, because complete() takes the lock again; each result still holds its
        // initial 0.
        pending.swap(incoming_);
        posted_.clear();
    }
    for (auto& send : pending)
        complete(send);
}

}  // namespace pm
