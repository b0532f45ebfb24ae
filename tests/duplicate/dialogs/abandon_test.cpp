// Cancel in the copy progress dialog: at once with no worker, with the
// confirmation on a thread of its own while one runs; keeping on, abandoning
// a step, an abandon that comes as the worker finishes by itself, and a
// worker that cannot be started.
#include <gtest/gtest.h>

#include "duplicate/workers/progress_messages.h"
#include "platform/dos/dos.h"
#include "platform/pm/pm.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"
#include "tests/duplicate/dialogs/copy_dialog_fixture.h"

using namespace copy_dialog_testing;
using namespace dos::drives;

namespace {

class Abandon : public CopyDialog {
protected:
    // Holds the drive's request for one track until opened (or, with
    // stopEvent, until the dialog stops the worker).
    std::shared_ptr<TrackGate> holdAt(TestDrive& drive, USHORT cylinder, USHORT head, HEV opensOnPost = 0)
    {
        auto gate = std::make_shared<TrackGate>(cylinder, head, opensOnPost);
        TestDriveFaults faults;
        faults.gate = gate;
        drive.setFaults(faults);
        return gate;
    }

    ULONG writesOf(USHORT cylinder, USHORT head) const
    {
        ULONG n = 0;
        for (const RequestRecord& r : target->requests())
            n += r.request == Request::Write && r.cylinder == cylinder && r.head == head;
        return n;
    }
};

}  // namespace

TEST_F(Abandon, CancelWithNoWorkerEndsAtOnceWithTwo)
{
    bool confirmationShown = true;
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        user.pressButton(dialog, DID_CANCEL);
        user.waitFor([&] { return !WinIsWindow(0, dialog); });
        confirmationShown = User::findTopLevel(DLG_CONFIRM_ABANDON) != 0;
    });
    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_FALSE(confirmationShown);
    EXPECT_EQ(source->count(Request::Open), 0u);
}

TEST_F(Abandon, KeepOnSailingLetsTheWorkerFinish)
{
    auto gate = holdAt(*source, 40, 0);
    bool progressDisabled = false, progressStillHandled = false;
    std::string question;
    SWP box{};
    Look after{};
    runDialog([&](User& user, HWND dialog) {
        user.pressButton(dialog, DID_OK);
        ASSERT_TRUE(gate->waitUntilReached(std::chrono::seconds(10)));
        HWND confirmation = askToAbandon(user, dialog);
        ASSERT_NE(confirmation, 0u);
        question = User::textOf(WinWindowFromID(confirmation, DID_CANCEL));
        progressDisabled = !WinIsWindowEnabled(dialog);
        WinQueryWindowPos(confirmation, &box);
        // The dialog goes on taking its worker's messages behind the question.
        gate->open();
        progressStillHandled = user.waitFor([&] { return LookAt(dialog).action == "~Write"; });
        user.pressButton(confirmation, DID_CANCEL);
        user.waitFor([&] { return !WinIsWindow(0, confirmation); });
        after = waitForPrompt(user, dialog, "~Write");
    });
    EXPECT_EQ(question, "Keep on sailing!");
    // Its template would put it below the bottom of the screen; it is on it.
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    EXPECT_LE(box.y + box.cy, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    EXPECT_TRUE(progressDisabled);
    EXPECT_TRUE(progressStillHandled);
    EXPECT_EQ(after.copy, "1 of 1");
    EXPECT_EQ(after.balloon, kInsertBlank);
    EXPECT_EQ(source->count(Request::Read), 160u);
}

TEST_F(Abandon, AbandonShipDuringTheSecondCopyKeepsItsNumberAndTheNextWriteMakesItAgain)
{
    useEntry(1, 2);
    std::shared_ptr<TrackGate> gate;
    Look abandoned{}, done{};
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        step(user, dialog, "~Write");  // copy 1 made
        gate = holdAt(*target, 40, 0, stopEvent);
        user.pressButton(dialog, DID_OK);
        ASSERT_TRUE(gate->waitUntilReached(std::chrono::seconds(10)));
        HWND confirmation = askToAbandon(user, dialog);
        ASSERT_NE(confirmation, 0u);
        user.pressButton(confirmation, DID_OK);  // "Abandon Ship"
        abandoned = waitForPrompt(user, dialog, "~Write");
        gate->open();
        done = step(user, dialog, "~OK");
        endWithOk(user, dialog);
    });
    EXPECT_EQ(result, DID_OK);
    EXPECT_EQ(abandoned.copy, "2 of 2");
    EXPECT_EQ(abandoned.balloon, kInsertBlank);
    EXPECT_EQ(done.balloon, "Software Piracy Complete!");
    // Copy 1, the abandoned copy 2 up to the held track, and copy 2 again.
    EXPECT_EQ(writesOf(0, 0), 3u);
    EXPECT_EQ(writesOf(40, 0), 3u);
    EXPECT_EQ(writesOf(40, 1), 2u);
    EXPECT_EQ(target->contents(), source->contents());
    EXPECT_FALSE(target->isOpen() || target->isLocked());
}

// The drive is on the last track when the user abandons: the worker finishes
// without seeing the stop, and its result carries the run on.
TEST_F(Abandon, AWorkerThatFinishesAsTheAbandonIsConfirmedWins)
{
    std::shared_ptr<TrackGate> gate;
    Look afterAbandon{};
    bool endedWithOk = false;
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        gate = holdAt(*target, 79, 1, stopEvent);
        user.pressButton(dialog, DID_OK);
        ASSERT_TRUE(gate->waitUntilReached(std::chrono::seconds(10)));
        HWND confirmation = askToAbandon(user, dialog);
        ASSERT_NE(confirmation, 0u);
        user.pressButton(confirmation, DID_OK);
        afterAbandon = waitForPrompt(user, dialog, "~OK");
        // A click comes after everything the abandon posted; it must find the run done.
        user.pressButton(dialog, DID_OK);
        endedWithOk = user.waitFor([&] { return !WinIsWindow(0, dialog); });
    });
    EXPECT_TRUE(endedWithOk);
    EXPECT_EQ(result, DID_OK);
    EXPECT_EQ(afterAbandon.balloon, "Software Piracy Complete!");
    EXPECT_FALSE(afterAbandon.cancelEnabled);
    EXPECT_EQ(target->count(Request::Write), 160u);
    EXPECT_EQ(target->contents(), source->contents());
}

TEST_F(Abandon, ClosingWhileAWorkerRunsStopsItAndEndsWithTwo)
{
    auto gate = holdAt(*source, 20, 1, stopEvent);
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        user.pressButton(dialog, DID_OK);
        ASSERT_TRUE(gate->waitUntilReached(std::chrono::seconds(10)));
        user.closeWindow(dialog);
        user.waitFor([&] { return !WinIsWindow(0, dialog); });
    });
    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_EQ(source->count(Request::Read), 2u * 20 + 2);  // up to the held track, no further
    EXPECT_FALSE(source->isOpen() || source->isLocked());
}

TEST_F(Abandon, AnUnexpectedResultWhileTheQuestionIsOpenClosesBoth)
{
    TestDriveFaults faults;
    auto gate = std::make_shared<TrackGate>(30, 0);
    faults.gate = gate;
    faults.read = TrackFault{{30, 0}, ERROR_INVALID_PARAMETER};
    source->setFaults(faults);
    HWND confirmation = 0;
    pm::MessageBoxRecord box;
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        user.pressButton(dialog, DID_OK);
        ASSERT_TRUE(gate->waitUntilReached(std::chrono::seconds(10)));
        confirmation = askToAbandon(user, dialog);
        ASSERT_NE(confirmation, 0u);
        gate->open();
        box = user.waitForMessageBox();
        user.answerMessageBox(MBID_OK);
        user.waitFor([&] { return !WinIsWindow(0, dialog); });
    });
    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_EQ(box.text, "Unknown error!");
    EXPECT_FALSE(WinIsWindow(0, confirmation));
}

TEST_F(Abandon, AWorkerThatCannotBeStartedEndsTheDialogWithTwo)
{
    const ULONG blocksBefore = dos::LiveMemoryBlocks();
    pm::MessageBoxRecord box;
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        dos::FailThreadCreations(1);
        user.pressButton(dialog, DID_OK);
        box = user.waitForMessageBox();
        user.answerMessageBox(MBID_OK);
        user.waitFor([&] { return !WinIsWindow(0, dialog); });
    });
    dos::FailThreadCreations(0);
    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_EQ(box.text, "Unknown error!");
    EXPECT_EQ(box.caption, "Piracy error!");
    EXPECT_EQ(source->count(Request::Open), 0u);
    EXPECT_EQ(job.image, nullptr);
    EXPECT_EQ(dos::LiveMemoryBlocks(), blocksBefore);
}

TEST_F(Abandon, EscapeOnceEveryCopyIsMadeLeavesTheRunForItsOk)
{
    bool openAfterEscape = false;
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        step(user, dialog, "~OK");
        user.pressKey(VK_ESC);  // Cancel is disabled now
        // Two Tabs, each seen to move the focus: whatever Esc posted has been
        // handled by the time the second one has.
        for (int i = 0; i < 2; ++i) {
            const HWND before = WinQueryFocus(HWND_DESKTOP);
            user.pressKey(VK_TAB);
            user.waitFor([&] { return WinQueryFocus(HWND_DESKTOP) != before; });
        }
        openAfterEscape = WinIsWindow(0, dialog);
        if (openAfterEscape)
            endWithOk(user, dialog);
    });
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(result, DID_OK);
}
