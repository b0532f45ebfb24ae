// A write that does not finish is never taken for a copy: abandoned, failed
// or cut short by the end of the program, it leaves an "incomplete" line in
// the copy log with the tracks it wrote, and the end of the program says on
// standard error which copy it cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "duplicate/dialogs/copy_progress_dialog.h"
#include "duplicate/workers/progress_messages.h"
#include "platform/dos/dos.h"
#include "platform/pm/pm.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"
#include "tests/duplicate/dialogs/copy_dialog_fixture.h"
#include "tests/support/scratch_home.h"

using namespace copy_dialog_testing;
using namespace dos::drives;

namespace {

class CutShort : public CopyDialog {
protected:
    // The target holds its request for track (20, 1), the 42nd, until the
    // dialog stops the worker, which then writes that track and stops
    // before the next: 42 tracks written.
    std::shared_ptr<TrackGate> holdTarget()
    {
        auto gate = std::make_shared<TrackGate>(20, 1, stopEvent);
        TestDriveFaults faults;
        faults.gate = gate;
        target->setFaults(faults);
        return gate;
    }
    std::vector<std::vector<std::string>> log() const
    {
        return LogLines(home.read("state/brinekeg/copies.log"));
    }

    testing_support::ScratchHome home;
};

}  // namespace

TEST_F(CutShort, TheEndOfTheProgramDuringAWriteSaysWhichCopyAndLogsItIncomplete)
{
    useEntry(2, 3);
    std::shared_ptr<TrackGate> gate;
    testing::internal::CaptureStderr();
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        step(user, dialog, "~Write");  // copy 1 of disk 1 made
        gate = holdTarget();
        user.pressButton(dialog, DID_OK);
        ASSERT_TRUE(gate->waitUntilReached(std::chrono::seconds(10)));
        // As the main window does on the signal, on the dialog's own thread.
        WinPostMsg(dialog, UM_CUTSHORT, MPFROMP("SIGTERM"), 0);
        user.waitFor([&] { return !WinIsWindow(0, dialog); });
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_NE(err.find("brinekeg: SIGTERM: copy 2 of 3 of disk 1 of 2 of Monkey Island to B: cut short after "
                       "42 of 160 tracks; that copy is incomplete\n"),
              std::string::npos)
        << err;
    const auto lines = log();
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[2].size(), 10u);
    EXPECT_EQ(lines[2][3], "copy 2 of 3");
    EXPECT_EQ(lines[2][7], "incomplete");
    EXPECT_EQ(lines[2][9], "42 of 160 tracks written, cut short at cylinder 21 head 0");
    EXPECT_FALSE(target->isOpen() || target->isLocked());
}

TEST_F(CutShort, AnAbandonedOrFailedWriteIsLoggedIncompleteWithTheTrackItReached)
{
    struct Case {
        const char* name;
        bool abandon;  // else the drive fails track (20, 1)
        const char* reached;
    };
    const Case cases[] = {
        {"Abandon Ship", true, "42 of 160 tracks written, cut short at cylinder 21 head 0"},
        {"a write fault", false, "41 of 160 tracks written, cut short at cylinder 20 head 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(home.file("state/brinekeg/copies.log"));
        pm::clearMessageBoxLog();
        target->insertMedium(MediumOf("1.44M"));
        std::shared_ptr<TrackGate> gate;
        runDialog([&](User& user, HWND dialog) {
            step(user, dialog, "~Write");
            if (c.abandon) {
                gate = holdTarget();
                user.pressButton(dialog, DID_OK);
                ASSERT_TRUE(gate->waitUntilReached(std::chrono::seconds(10)));
                HWND confirmation = askToAbandon(user, dialog);
                ASSERT_NE(confirmation, 0u);
                user.pressButton(confirmation, DID_OK);  // "Abandon Ship"
            } else {
                TestDriveFaults faults;
                faults.write = TrackFault{{20, 1}, ERROR_WRITE_FAULT};
                target->setFaults(faults);
                user.pressButton(dialog, DID_OK);
                user.waitForMessageBox();
                user.answerMessageBox(MBID_NO);  // no format
            }
            waitForPrompt(user, dialog, "~Write");
        });
        target->setFaults({});
        const auto lines = log();
        ASSERT_EQ(lines.size(), 2u);
        ASSERT_EQ(lines[1].size(), 10u);
        EXPECT_EQ(lines[1][3], "copy 1 of 1");
        EXPECT_EQ(lines[1][7], "incomplete");
        EXPECT_EQ(lines[1][9], c.reached);
    }
}

// A write refused before its first track (another geometry) changed nothing
// on the disk: no line.
TEST_F(CutShort, AWriteRefusedBeforeItsFirstTrackLeavesNoLine)
{
    target->insertMedium(MediumOf("720K"));
    runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        user.pressButton(dialog, DID_OK);
        user.waitForMessageBox();
        user.answerMessageBox(MBID_NO);
        waitForPrompt(user, dialog, "~Write");
    });
    EXPECT_EQ(log().size(), 1u);
}
