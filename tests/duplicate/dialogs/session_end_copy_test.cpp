// SIGTERM reaching the running program while it writes a copy: the write is
// stopped, standard error says which copy was cut short, the copy log has it
// as incomplete, and the program ends.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalog_record.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/standard_formats.h"
#include "platform/pm/pm.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"
#include "tests/support/drives/test_drive.h"
#include "tests/support/program/data_file_text.h"
#include "tests/support/program/program_run.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;
using namespace dos::drives;
using automation::User;

namespace {

// Runs the whole program on two test drives and a catalog of one entry, works its windows from a
// callback until the first copy is being written, and raises SIGTERM there. A gate in the target
// drive tells the callback when the write has arrived at one chosen track, so the signal falls at
// a known point. Once runProgram has returned, the checks turn to what outlives the windows: the
// exit status, the captured standard error, the copy log and the state of the target drive.
HWND viewOf(HWND frame)
{
    return WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), ID_DETAILSVIEW);
}

}  // namespace

TEST(SessionEndDuringACopy, SigtermWhileWritingSaysWhichCopyWasCutShortAndLogsItIncomplete)
{
    Watchdog watchdog{90s, "program run"};
    ScratchHome home;
    pm::clearMessageBoxLog();
    const BIOSPARAMETERBLOCK medium = ParameterBlockOf(*FormatNamed("1.44M"));
    // The test keeps its own references to both drives. It can therefore give the target a gate in
    // mid-run and still question it after the drive table has been emptied.
    auto source = std::make_shared<TestDrive>(medium);
    auto target = std::make_shared<TestDrive>(medium);
    SetDriveTable({{'A', source}, {'B', target}});
    home.write("PIRATE.DAT", lines({"BRINEKEG", "%VERSION=1.10", "%DISKTYPES=1", "Floppy         AB",
                                    "%CLASSES=0", "%SOFTWARETYPES=0", "%BLANKS=9", "%NUMENTRYS=1"}) +
                                 entryLines("Sea Word", "5.1", "BAABAA", 2, "INSTALL", "GO", "two disks"));
    std::shared_ptr<TrackGate> gate;
    testing::internal::CaptureStderr();
    // An ASSERT inside the callback returns from the callback alone, so the checks after
    // runProgram are still reached.
    const int status = runProgram({}, [&](User& user) {
        user.answerMessageBox(MBID_OK);  // no help library
        HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
        ASSERT_NE(frame, 0u);
        user.waitForFocusIn(frame);
        WinPostMsg(viewOf(frame), PMM_CNRSELECT, MPFROMLONG(0), 0);
        // The selection was posted, not sent, so it takes effect some time later. Alt+P must wait
        // until the record is marked as selected.
        user.waitFor([&] {
            auto* first = reinterpret_cast<CatalogRecord*>(
                WinSendMsg(viewOf(frame), CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
            return first && (first->core.flRecordAttr & CRA_SELECTED);
        });
        user.typeCharacter('p', KC_ALT);  // Alt+P, Software > Pirate
        HWND setup = user.waitForTopLevel(DLG_COPY_SETUP);
        ASSERT_NE(setup, 0u);
        user.waitForFocusIn(setup);
        user.pressKey(VK_UP);  // two copies
        user.waitFor([&] { return User::textOf(WinWindowFromID(setup, SETUP_COPIES)) == "2"; });
        user.pressKey(VK_ENTER);
        HWND progress = user.waitForTopLevel(DLG_COPY_PROGRESS);
        ASSERT_NE(progress, 0u);
        const HWND action = WinWindowFromID(progress, DID_OK);
        // One button, DID_OK, carries each action in turn, so both its label and its enabled state
        // have to match before a key is pressed.
        auto awaitAction = [&](const std::string& text) {
            return user.waitFor([&] { return WinIsWindowEnabled(action) && User::textOf(action) == text; });
        };
        ASSERT_TRUE(awaitAction("~Read"));
        user.pressKey(VK_ENTER);
        ASSERT_TRUE(
            user.waitFor([&] { return User::textOf(WinWindowFromID(progress, PROGRESS_COPY)) == "1 of 2"; }));
        ASSERT_TRUE(awaitAction("~Write"));
        // The drive holds track (20, 1) until the program stops the write.
        gate = std::make_shared<TrackGate>(20, 1, stopEvent);
        // The gate has to be in the drive before Enter starts the write.
        TestDriveFaults faults;
        faults.gate = gate;
        target->setFaults(faults);
        user.pressKey(VK_ENTER);
        ASSERT_TRUE(gate->waitUntilReached(std::chrono::seconds(10)));
        ::kill(::getpid(), SIGTERM);
    });
    const std::string err = testing::internal::GetCapturedStderr();
    SetDriveTable({});
    EXPECT_EQ(status, 0);
    EXPECT_NE(err.find("brinekeg: SIGTERM: closing\n"), std::string::npos) << err;
    // Track (20, 1) is the one at the gate: 20 full cylinders of two heads make 40 tracks, and
    // heads 0 and 1 of cylinder 20 make 42 of the 80 x 2 = 160.
    EXPECT_NE(
        err.find("brinekeg: SIGTERM: copy 1 of 2 of disk 1 of 2 of Sea Word to B: cut short after 42 of 160 "
                 "tracks; that copy is incomplete\n"),
        std::string::npos)
        << err;
    std::istringstream log(home.read("state/brinekeg/copies.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    // The second line is the copy's. It is indexed below, so a wrong count has to end the test
    // here.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("\tcopy 1 of 2\t"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("\tincomplete\t"), std::string::npos) << lines[1];
    // The place logged is the first track not written: 42 tracks over two heads end with cylinder
    // 20, which leaves cylinder 21 head 0 next.
    EXPECT_NE(lines[1].find("42 of 160 tracks written, cut short at cylinder 21 head 0"), std::string::npos)
        << lines[1];
    EXPECT_FALSE(target->isOpen() || target->isLocked());
}
