// Message order and delivery: send against post, sends across threads, and
// sends answered while the sender waits.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/pm/message_queue.h"
#include "platform/pm/win.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;

namespace {
// Exercises the order in which messages reach a window and whether they count as sent or posted.
// The fixture's thread owns the windows, and nothing posted to them is handled until that thread
// pumps its loop. Small window procedures defined beside their tests answer, relay or take notes,
// while the recorder supplies the windows whose messages are compared afterwards. In the
// cross-thread tests the owner must pump while the other thread sends, and may join it only after
// the send has returned.
constexpr ULONG UM_FIRST = WM_USER + 1;
constexpr ULONG UM_SECOND = WM_USER + 2;
constexpr ULONG UM_THIRD = WM_USER + 3;

class Messaging : public ::testing::Test {
protected:
    // Declared first and so destroyed last, which keeps it in place while the thread and recorder
    // are torn down.
    Watchdog watchdog{30s, "messaging test"};
    MessageRecorder recorder;  // outlives the thread, whose windows record into it
    PmThread thread;
    void SetUp() override
    {
        MessageRecorder::registerClass(thread.hab());
        // Restricts the record to these three, so that messages from creating a window don't
        // appear in the expected sequences.
        recorder.only({UM_FIRST, UM_SECOND, UM_THIRD});
    }
};

// A window of the given class that no one sees, owned by the calling thread.
HWND objectWindow(PCSZ className, USHORT id)
{
    return WinCreateWindow(HWND_OBJECT, className, "", 0, 0, 0, 0, 0, 0, HWND_TOP, id, nullptr, nullptr);
}

// Builds the record expected for messages numbered in order: mp1 is 1 for the first, 2 for the
// second, and mp2 is 0. A test using it has to post with the same numbers.
std::vector<RecordedMessage> sequence(HWND hwnd, std::initializer_list<ULONG> msgs)
{
    std::vector<RecordedMessage> out;
    ULONG n = 0;
    for (ULONG m : msgs)
        out.push_back({hwnd, m, MPFROMLONG(++n), 0});
    return out;
}
}  // namespace

TEST_F(Messaging, SendIsHandledAtOncePostWaitsForTheLoop)
{
    HWND hwnd = recorder.create();
    ASSERT_TRUE(WinPostMsg(hwnd, UM_FIRST, MPFROMLONG(1), 0));
    WinSendMsg(hwnd, UM_SECOND, MPFROMLONG(2), 0);
    WinPostMsg(hwnd, UM_THIRD, MPFROMLONG(3), 0);
    // Only the send has arrived before the loop runs.
    ASSERT_TRUE(sequenceIs(recorder.delivered(), {{hwnd, UM_SECOND, Delivery::Sent, 2, 0}}));
    thread.pumpPending();
    // The send stays in front although UM_FIRST was posted before it. The two posts then follow in
    // the order they were posted.
    EXPECT_TRUE(sequenceIs(recorder.delivered(), {
                                                     {hwnd, UM_SECOND, Delivery::Sent, 2, 0},
                                                     {hwnd, UM_FIRST, Delivery::Posted, 1, 0},
                                                     {hwnd, UM_THIRD, Delivery::Posted, 3, 0},
                                                 }));
}

namespace {
// On UM_FIRST, sends UM_SECOND with the same mp1 to the window named in mp2.
MRESULT sendsWhileDispatched(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == UM_FIRST)
        WinSendMsg(HWNDFROMMP(mp2), UM_SECOND, mp1, 0);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
}  // namespace

TEST_F(Messaging, ASendFromInsideADispatchArrivesAsSentAndTheNextPostAsPosted)
{
    WinRegisterClass(thread.hab(), "TestSender", sendsWhileDispatched, 0, 0);
    HWND sender = objectWindow("TestSender", 2);
    HWND hwnd = recorder.create();
    // Both posts are queued before the loop runs. Dispatching the first makes the sender send
    // UM_SECOND to hwnd at once, so 5 arrives before the 6 that was already waiting.
    WinPostMsg(sender, UM_FIRST, MPFROMLONG(5), MPFROMHWND(hwnd));
    WinPostMsg(hwnd, UM_THIRD, MPFROMLONG(6), 0);
    thread.pumpPending();
    EXPECT_TRUE(sequenceIs(recorder.delivered(), {
                                                     {hwnd, UM_SECOND, Delivery::Sent, 5, 0},
                                                     {hwnd, UM_THIRD, Delivery::Posted, 6, 0},
                                                 }));
}

namespace {
// Notes how each message arrived, and on UM_FIRST sends UM_SECOND to itself
// and notes again once that send has come back.
MRESULT deliveryProbe(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The pointer is null until the test sets it, so messages that arrive during creation are
    // passed on without a note.
    auto* notes = static_cast<std::vector<Delivery>*>(WinQueryWindowPtr(hwnd, QWL_USER));
    if (notes && (msg == UM_FIRST || msg == UM_SECOND)) {
        notes->push_back(pm::currentDelivery());
        if (msg == UM_FIRST) {
            WinSendMsg(hwnd, UM_SECOND, 0, 0);
            // The nested send ran this same procedure with Sent as its delivery. The second note
            // shows whether the outer dispatch got its own value back.
            notes->push_back(pm::currentDelivery());
        }
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
}  // namespace

TEST_F(Messaging, ADispatchedMessageIsStillPostedAfterASendFromItsHandlerReturns)
{
    WinRegisterClass(thread.hab(), "TestProbe", deliveryProbe, 0, 0);
    HWND probe = objectWindow("TestProbe", 3);
    std::vector<Delivery> notes;
    WinSetWindowPtr(probe, QWL_USER, &notes);
    WinPostMsg(probe, UM_FIRST, 0, 0);
    thread.pumpPending();
    // The first and last notes come from the UM_FIRST handler, the middle one from the UM_SECOND
    // it sends to itself.
    EXPECT_EQ(notes, (std::vector<Delivery>{Delivery::Posted, Delivery::Sent, Delivery::Posted}));
    EXPECT_EQ(pm::currentDelivery(), Delivery::Sent) << "outside every window procedure";
    // notes is a local and the window outlives it, so the pointer is cleared before the vector
    // goes.
    WinSetWindowPtr(probe, QWL_USER, nullptr);
}

TEST_F(Messaging, ASendFromAnotherThreadArrivesAsSent)
{
    HWND hwnd = recorder.create();
    std::atomic<bool> finished{false};
    std::thread sender([&] {
        PmThread other;
        WinSendMsg(hwnd, UM_FIRST, MPFROMLONG(1), 0);
        finished = true;
    });
    // The send can't return until this thread handles it, so joining without pumping first would
    // hang both threads.
    EXPECT_TRUE(thread.pumpUntil([&] { return finished.load(); }));
    sender.join();
    EXPECT_TRUE(sequenceIs(recorder.delivered(), {{hwnd, UM_FIRST, Delivery::Sent, 1, 0}}));
}

TEST_F(Messaging, QuitEndsTheLoopAfterWhatWasPostedBefore)
{
    HWND hwnd = recorder.create();
    WinPostMsg(hwnd, UM_FIRST, MPFROMLONG(1), 0);
    WinPostMsg(hwnd, WM_QUIT, 0, 0);
    WinPostMsg(hwnd, UM_SECOND, MPFROMLONG(2), 0);
    QMSG msg;
    // WinGetMsg returns false on WM_QUIT, so UM_SECOND, posted behind it, is never fetched and
    // must not be in the record.
    while (WinGetMsg(thread.hab(), &msg, 0, 0, 0))
        WinDispatchMsg(thread.hab(), &msg);
    EXPECT_EQ(recorder.messages(), sequence(hwnd, {UM_FIRST}));
}

TEST_F(Messaging, PostingNeverLosesMessagesBeyondTheQueueSize)
{
    HWND hwnd = recorder.create();
    recorder.only({UM_FIRST});
    // Nothing is pumped during these posts, so all 500 have to wait in the queue together. The mp1
    // values 0 to 499 then show that none was lost or reordered.
    for (ULONG i = 0; i < 500; ++i)
        ASSERT_TRUE(WinPostMsg(hwnd, UM_FIRST, MPFROMLONG(i), 0));
    thread.pumpPending();
    auto got = recorder.messages();
    ASSERT_EQ(got.size(), 500u);
    for (ULONG i = 0; i < 500; ++i)
        EXPECT_EQ(got[i].mp1, i);
}

TEST_F(Messaging, MessagesToAGoneWindowAreRefused)
{
    HWND hwnd = recorder.create();
    WinDestroyWindow(hwnd);
    // The handle is stale but not zero. A post reports failure, and a send returns 0 without
    // reaching a procedure.
    EXPECT_FALSE(WinPostMsg(hwnd, UM_FIRST, 0, 0));
    EXPECT_EQ(WinSendMsg(hwnd, UM_FIRST, 0, 0), 0u);
    EXPECT_FALSE(WinIsWindow(thread.hab(), hwnd));
}

namespace {
// Answers UM_FIRST with mp1 + 1, from whichever thread owns it.
MRESULT adder(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == UM_FIRST)
        return mp1 + 1;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
}  // namespace

TEST_F(Messaging, CrossThreadSendWaitsForTheOwnerAndReturnsItsAnswer)
{
    WinRegisterClass(thread.hab(), "TestAdder", adder, 0, 0);
    HWND target = objectWindow("TestAdder", 1);
    std::atomic<MRESULT> answer{0};
    std::atomic<bool> finished{false};
    std::thread sender([&] {
        PmThread other;
        answer = WinSendMsg(target, UM_FIRST, 41, 0);
        finished = true;
    });
    // Once the send stands in this thread's queue, the sender can only be
    // waiting in it: nothing here has run a loop yet.
    const std::shared_ptr<pm::MessageQueue> queue = pm::currentQueue();
    while (queue->pendingSends() == 0)
        std::this_thread::yield();
    EXPECT_FALSE(finished.load());
    EXPECT_TRUE(thread.pumpUntil([&] { return finished.load(); }));
    sender.join();
    EXPECT_EQ(answer.load(), 42u);
}

TEST_F(Messaging, ThreadWithoutQueueCanStillSend)
{
    WinRegisterClass(thread.hab(), "TestAdder", adder, 0, 0);
    HWND target = objectWindow("TestAdder", 1);
    std::atomic<MRESULT> answer{0};
    std::atomic<bool> finished{false};
    // Unlike the other senders this thread creates no PmThread, so it has no message queue of its
    // own. The answer must still come back: 9 + 1 = 10.
    std::thread sender([&] {
        answer = WinSendMsg(target, UM_FIRST, 9, 0);
        finished = true;
    });
    EXPECT_TRUE(thread.pumpUntil([&] { return finished.load(); }));
    sender.join();
    EXPECT_EQ(answer.load(), 10u);
}

namespace {
// On UM_SECOND, sends UM_FIRST to the window named in mp1 and returns its answer.
MRESULT relay(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The answer of the inner send becomes the answer of the outer one, so a single result shows
    // that both got through.
    if (msg == UM_SECOND)
        return WinSendMsg(HWNDFROMMP(mp1), UM_FIRST, mp2, 0);
    if (msg == UM_FIRST)
        return mp1 * 10;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
}  // namespace

TEST_F(Messaging, TwoThreadsSendingToEachOtherDoNotDeadlock)
{
    WinRegisterClass(thread.hab(), "TestRelay", relay, 0, 0);
    HWND here = objectWindow("TestRelay", 1);
    std::atomic<HWND> there{0};
    std::atomic<bool> stop{false};
    std::thread other([&] {
        PmThread t;
        there = objectWindow("TestRelay", 2);
        // Keeps the second thread answering until it is told to stop. The 20 s limit is shorter
        // than the fixture's 30 s watchdog, so the loop gives up first.
        t.pumpUntil([&] { return stop.load(); }, 20s);
    });
    // The window must exist before it can be sent to. The other thread publishes its handle
    // through the atomic, and 0 means not yet.
    while (!there.load())
        std::this_thread::sleep_for(1ms);
    // here -> there (UM_SECOND) -> there sends back to here (UM_FIRST) while
    // this thread is still waiting for its own send.
    MRESULT r = WinSendMsg(there.load(), UM_SECOND, MPFROMHWND(here), 7);
    EXPECT_EQ(r, 70u);
    stop = true;
    other.join();
}

TEST_F(Messaging, PostFromAnotherThreadWakesAWaitingLoop)
{
    HWND hwnd = recorder.create();
    const std::shared_ptr<pm::MessageQueue> queue = pm::currentQueue();
    std::thread poster([&] {
        // Only a post to a loop that already sleeps shows that it wakes one.
        while (!queue->isWaiting())
            std::this_thread::yield();
        WinPostMsg(hwnd, UM_FIRST, MPFROMLONG(1), 0);
        WinPostMsg(hwnd, WM_QUIT, 0, 0);
    });
    QMSG msg;
    while (WinGetMsg(thread.hab(), &msg, 0, 0, 0))
        WinDispatchMsg(thread.hab(), &msg);
    poster.join();
    EXPECT_EQ(recorder.messages(), sequence(hwnd, {UM_FIRST}));
}
