/*
 * Opens an anchor block and then a message queue on it for the calling thread, and closes them in
 * reverse order.
 */
#include "tests/support/pm_thread.h"

#include <thread>

namespace testing_support {

PmThread::PmThread()
{
    hab_ = WinInitialize(0);
    hmq_ = WinCreateMsgQueue(hab_, 0);
}

PmThread::~PmThread()
{
    if (hmq_)
        WinDestroyMsgQueue(hmq_);
    if (hab_)
        WinTerminate(hab_);
}

bool PmThread::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    auto until = std::chrono::steady_clock::now() + limit;
    QMSG msg;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        // Peeking returns at once when the queue is empty, so the condition and the limit are
        // tested again after each message or short sleep.
        if (WinPeekMsg(hab_, &msg, 0, 0, 0, PM_REMOVE))
            WinDispatchMsg(hab_, &msg);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void PmThread::pumpPending()
{
    QMSG msg;
    while (WinPeekMsg(hab_, &msg, 0, 0, 0, PM_REMOVE))
        WinDispatchMsg(hab_, &msg);
}

}  // namespace testing_support
