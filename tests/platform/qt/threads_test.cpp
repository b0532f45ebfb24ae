// A window owned by another thread (a confirmation on a thread of its own)
// is drawn on the GUI thread, and its thread never waits for the GUI.
#include <atomic>
#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QLabel>
#include <QThread>

#include "tests/platform/qt/qt_session.h"

namespace {

class OtherThread : public qt_testing::QtSession { };

// What the other thread made, for the GUI thread to find.
struct Made {
    std::atomic<HWND> frame{0};
    std::atomic<HWND> text{0};
    std::atomic<bool> changed{false};
    std::atomic<bool> finish{false};
};

void runOtherThread(Made& made)
{
    testing_support::PmThread thread;
    ULONG flags = FCF_TITLEBAR;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, nullptr, "Avast!", 0, 0, 0, nullptr);
    WinSetWindowPos(frame, 0, 300, 300, 240, 120, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    HWND text = WinCreateWindow(frame, WC_STATIC, "first", WS_VISIBLE | SS_TEXT, 10, 10, 200, 20, frame,
                                HWND_TOP, 1, nullptr, nullptr);
    made.text = text;
    made.frame = frame;
    WinSetWindowText(text, "Shall we abandon ship?");
    made.changed = true;
    while (!made.finish)
        thread.pumpUntil([&] { return made.finish.load(); }, std::chrono::milliseconds(20));
    // Leaving destroys the thread's windows.
}

}  // namespace

TEST_F(OtherThread, ItsWindowsAreDrawnOnTheGuiThread)
{
    Made made;
    std::thread other(runOtherThread, std::ref(made));
    // The other thread's changes arrive while this thread waits in its message loop.
    ASSERT_TRUE(pumpUntil([&] {
        auto* label = qobject_cast<QLabel*>(widgetOf(made.text));
        return made.changed && label && label->text() == "Shall we abandon ship?";
    }));
    QWidget* frame = widgetOf(made.frame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->thread(), QThread::currentThread());
    EXPECT_EQ(frame->windowTitle(), "Avast!");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(widgetOf(made.text)->parentWidget(), frame);

    made.finish = true;
    other.join();
    ASSERT_TRUE(pumpUntil([&] { return widgetOf(made.frame) == nullptr; }));
}

// A driver thread (a test's user, a screenshot tool) may connect before the
// program's main thread does: Qt must still start, and draw, on the main
// thread. The other thread's connection waits for it.
TEST(FirstConnection, AThreadThatConnectsBeforeTheMainThreadLeavesQtToTheMainThread)
{
    qt_testing::OffscreenQt offscreen;
    testing_support::Watchdog watchdog{std::chrono::seconds(30), "first connection"};
    if (pmqt::runningQtBackend())
        GTEST_SKIP() << "Qt was started by an earlier test in this process";
    std::atomic<bool> connecting{false};
    std::atomic<HAB> otherHab{0};
    std::thread other([&] {
        connecting = true;
        otherHab = WinInitialize(0);  // waits for the main thread
        if (otherHab)
            WinTerminate(otherHab);
    });
    while (!connecting)
        std::this_thread::yield();
    // Give the other thread the time to reach its connection first; the
    // outcome must be the same whichever thread gets there first.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    testing_support::PmThread main;
    other.join();
    EXPECT_NE(otherHab.load(), 0u);
    ASSERT_NE(pmqt::runningQtBackend(), nullptr) << PmInitializeFailureReason();
    EXPECT_EQ(pmqt::runningQtBackend()->thread(), QThread::currentThread());
    EXPECT_EQ(QCoreApplication::instance()->thread(), QThread::currentThread());
}
