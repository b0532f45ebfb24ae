// The session's end: a real SIGTERM or SIGHUP becomes one posted message to
// the window named, with the reason; stopping puts the old handling back.
#include "platform/pm/session_end.h"

#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/message_recorder.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testing_support::MessageRecorder;
using testing_support::PmThread;
using testing_support::RecordedMessage;
using testing_support::Watchdog;

constexpr ULONG UM_ENDED = WM_USER + 77;

struct SignalRow {
    const char* name;
    int signal;
    SessionEnd why;
};

// Each row becomes one run of the parameterized test. The name is used as the suffix of the test's
// name, so it may hold only letters, digits and underscores.
const SignalRow signalRows[] = {
    {"SIGTERM", SIGTERM, SessionEnd::Terminated},
    {"SIGHUP", SIGHUP, SessionEnd::HungUp},
};

class SessionEndTest : public ::testing::TestWithParam<SignalRow> {
protected:
    // Declared first and therefore destroyed last, so the time limit also covers the teardown of
    // the members below.
    Watchdog watchdog{30s, "session end test"};
    MessageRecorder recorder;
    PmThread thread;
    HWND window = 0;
    void SetUp() override
    {
        MessageRecorder::registerClass(thread.hab());
        // Other messages are filtered out, so the test can compare the whole recording with a
        // single expected entry.
        recorder.only({UM_ENDED});
        window = WinCreateWindow(HWND_OBJECT, MessageRecorder::kClassName, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1,
                                 nullptr, nullptr);
        WinSetWindowPtr(window, QWL_USER, &recorder);
    }
    // Also runs when an ASSERT has left the test early, so the signal handling never stays behind
    // for the next test.
    void TearDown() override { PmStopWatchingSessionEnd(); }
};

TEST_P(SessionEndTest, ASignalPostsTheMessageWithItsReason)
{
    // This has to be an ASSERT: without a handler in place, the raise below would by default end
    // the test process.
    ASSERT_TRUE(PmWatchSessionEnd(window, UM_ENDED));
    ASSERT_EQ(raise(GetParam().signal), 0);
    // The message is posted, not sent, so it reaches the window only when this thread pumps its
    // queue.
    ASSERT_TRUE(thread.pumpUntil([&] { return !recorder.messages().empty(); }));
    EXPECT_EQ(recorder.messages(),
              (std::vector<RecordedMessage>{
                  {window, UM_ENDED, MPFROMLONG(static_cast<ULONG>(GetParam().why)), 0}}));
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEndTest, ::testing::ValuesIn(signalRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the address of this function matters, as a mark to recognize the handler by; the test
// raises no signal.
void countSignal(int)
{
}

TEST(SessionEndWatch, StoppingPutsThePreviousHandlersBack)
{
    PmThread thread;
    struct sigaction mine { };
    mine.sa_handler = countSignal;
    sigemptyset(&mine.sa_mask);
    struct sigaction saved[2]{};
    // The handling found at the start is saved here and restored at the end, since it belongs to
    // the whole process.
    sigaction(SIGTERM, &mine, &saved[0]);
    sigaction(SIGHUP, &mine, &saved[1]);
    HWND window =
        WinCreateWindow(HWND_OBJECT, WC_STATIC, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_TRUE(PmWatchSessionEnd(window, WM_USER));
    struct sigaction during { };
    // A null new action only reads the current one and changes nothing.
    sigaction(SIGTERM, nullptr, &during);
    EXPECT_NE(during.sa_handler, countSignal);
    PmStopWatchingSessionEnd();
    for (int signal : {SIGTERM, SIGHUP}) {
        struct sigaction after { };
        sigaction(signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, countSignal) << signal;
    }
    sigaction(SIGTERM, &saved[0], nullptr);
    sigaction(SIGHUP, &saved[1], nullptr);
}

}  // namespace
