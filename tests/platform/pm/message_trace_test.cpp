// The message trace: names of messages and classes, one line per send, post
// and dispatch in the order they happen, and nothing at all when it is off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pm/container.h"
#include "platform/pm/message_trace.h"
#include "platform/pm/win.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pm_thread.h"

using namespace testing_support;

namespace {

// Checks the text the message trace produces, first the names alone and then whole lines. The name
// tests call the lookup functions directly. The line tests install a sink that gathers lines into
// the fixture, drive a recorder window with sends and posts, and compare the result with lines
// rebuilt by expected(). The last test installs no sink and looks at stderr instead.
struct NameRow {
    const char* name;
    ULONG msg;
    const char* expected;
};

class MessageNames : public ::testing::TestWithParam<NameRow> { };

TEST_P(MessageNames, NameTheMessage)
{
    EXPECT_EQ(pm::messageName(GetParam().msg), GetParam().expected);
}

// Numbers from WM_USER up print as an offset in lower-case hex, with no offset for WM_USER itself.
// A number below it without a name prints as bare hex without leading zeros, 0x0999 as 0x999.
const NameRow nameRows[] = {
    {"WindowMessage", WM_CONTROL, "WM_CONTROL"},
    {"ControlMessage", LM_INSERTITEM, "LM_INSERTITEM"},
    {"ContainerMessage", CM_SETRECORDEMPHASIS, "CM_SETRECORDEMPHASIS"},
    {"LayerInput", PMM_USERCLICK, "PMM_USERCLICK"},
    {"ProgramMessage", WM_USER + 0x1A, "WM_USER+0x1a"},
    {"FirstProgramMessage", WM_USER, "WM_USER"},
    {"UnknownNumber", 0x0999, "0x999"},
};

INSTANTIATE_TEST_SUITE_P(Rows, MessageNames, ::testing::ValuesIn(nameRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageTraceClasses, BuiltInClassesByNameOthersAsRegistered)
{
    EXPECT_EQ(pm::className(WC_BUTTON), "WC_BUTTON");
    EXPECT_EQ(pm::className(WC_CONTAINER), "WC_CONTAINER");
    EXPECT_EQ(pm::className("BrinekegMain"), "BrinekegMain");
}

class MessageTrace : public ::testing::Test {
protected:
    void SetUp() override { MessageRecorder::registerClass(thread.hab()); }
    // The sink holds a pointer to this fixture. Since lines and mutex are destroyed before thread,
    // a line traced while the thread's windows go away would otherwise reach members that no
    // longer exist.
    void TearDown() override { pm::setMessageTraceSinkForTesting({}); }

    void collect()
    {
        pm::setMessageTraceSinkForTesting([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        });
    }
    std::vector<std::string> collected()
    {
        // Returns a copy made under the lock, so the caller can edit it while the sink stays
        // installed.
        std::lock_guard<std::mutex> lock(mutex);
        return lines;
    }
    // The line the trace writes for a message to `hwnd` (of the recorder's
    // class) on this thread, the first to trace in the test's process or not.
    static std::string expected(const char* event, HWND hwnd, const char* msg, const char* mp1,
                                const char* mp2)
    {
        // The thread's label can't be known in advance, so it is cut out of a line made on this
        // same thread. The event takes the first 9 columns, and the label runs from there up to "
        // hwnd".
        const std::string traced = pm::traceLine(pm::TraceEvent::Send, hwnd, WM_NULL, 0, 0);
        const std::string tid = traced.substr(9, traced.find(" hwnd") - 9);
        std::string line = event;
        // Pads the event to its column: "post" gets five spaces, "dispatch" one.
        line.resize(9, ' ');
        char hwndText[16];
        std::snprintf(hwndText, sizeof hwndText, "0x%x", static_cast<unsigned>(hwnd));
        return line + tid + " hwnd " + hwndText + " TestRecorder " + msg + " mp1 " + mp1 + " mp2 " + mp2;
    }

    // Declared before thread so that it is destroyed after it, as the thread's windows record into
    // it.
    MessageRecorder recorder;
    PmThread thread;
    std::mutex mutex;
    std::vector<std::string> lines;
};

TEST_F(MessageTrace, LinesFollowTheOrderOfSendPostAndDispatch)
{
    collect();
    const HWND hwnd = recorder.create();
    WinPostMsg(hwnd, WM_USER + 1, MPFROMLONG(0x10), MPFROMLONG(0x20));
    WinSendMsg(hwnd, WM_USER + 2, MPFROMLONG(0x30), MPFROM2SHORT(1, 2));
    thread.pumpPending();
    std::vector<std::string> traced = collected();
    ASSERT_GE(traced.size(), 1u);
    traced.erase(traced.begin());  // WM_CREATE, whose mp2 is an address
    // The post is traced when it is queued and again when the loop dispatches it, so the later
    // send comes between the two. MPFROM2SHORT(1, 2) puts the first value in the low half, giving
    // 0x20001.
    EXPECT_EQ(traced, (std::vector<std::string>{
                          expected("post", hwnd, "WM_USER+0x1", "0x10", "0x20"),
                          expected("send", hwnd, "WM_USER+0x2", "0x30", "0x20001"),
                          expected("dispatch", hwnd, "WM_USER+0x1", "0x10", "0x20"),
                      }));
}

TEST_F(MessageTrace, TheFirstLineOfAWindowIsItsCreation)
{
    collect();
    const HWND hwnd = recorder.create();
    const std::vector<std::string> traced = collected();
    ASSERT_FALSE(traced.empty());
    // The empty mp2 makes this a prefix ending in "mp2 ", because the address that follows differs
    // from run to run. Only that much of the first line is compared.
    const std::string start = expected("send", hwnd, "WM_CREATE", "0x0", "");
    EXPECT_EQ(traced.front().substr(0, start.size()), start);
}

TEST_F(MessageTrace, IsSilentUnlessAsked)
{
    // With the variable set the trace is meant to write, so silence can't be tested.
    if (std::getenv("BRINEKEG_TRACE_MESSAGES"))
        GTEST_SKIP() << "BRINEKEG_TRACE_MESSAGES is set for this run";
    ::testing::internal::CaptureStderr();
    // The window is created after the capture starts, so its WM_CREATE has to be silent too.
    const HWND hwnd = recorder.create();
    WinSendMsg(hwnd, WM_USER + 1, 0, 0);
    WinPostMsg(hwnd, WM_USER + 2, 0, 0);
    thread.pumpPending();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
