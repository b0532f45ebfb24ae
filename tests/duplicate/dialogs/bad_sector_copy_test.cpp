// Bad sectors through the copy progress dialog: a read that ends at one
// names it in the balloon, on standard error and in the log; a drive that
// rescues shows one box before the first copy, and the read and every copy
// of it are logged with the list.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/pm/pm.h"
#include "tests/duplicate/dialogs/copy_dialog_fixture.h"
#include "tests/support/scratch_home.h"

using namespace copy_dialog_testing;
using namespace dos::drives;

namespace {

// Gives the source drive three bad sectors before each test; a test chooses with setRescuesReads
// whether the read gets past them.
class BadSectorCopy : public CopyDialog {
protected:
    // Cylinder and head, then the sector: 0/1/5 is the first one a read meets, and 79/1/18 is the
    // very last sector of a 1.44M disk.
    BadSectorCopy()
    {
        TestDriveFaults faults;
        faults.badSectors = {SectorFault{{0, 1}, 5}, SectorFault{{12, 0}, 3}, SectorFault{{79, 1}, 18}};
        source->setFaults(faults);
    }
    std::vector<std::vector<std::string>> log() const
    {
        return LogLines(home.read("state/brinekeg/copies.log"));
    }

    // gtest builds a new fixture for each test, and the exact line counts below rely on the log
    // starting empty.
    testing_support::ScratchHome home;
};

}  // namespace

TEST_F(BadSectorCopy, ARescuedReadShowsOneBoxBeforeTheFirstCopyAndEveryLineListsTheSectors)
{
    source->setRescuesReads(true);
    useEntry(1, 2);
    std::vector<pm::MessageBoxRecord> boxes;
    testing::internal::CaptureStderr();
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        // The box comes up before the Write prompt, so it has to be answered before that prompt is
        // waited for.
        user.pressButton(dialog, DID_OK);
        boxes.push_back(user.waitForMessageBox());
        user.answerMessageBox(MBID_OK);
        waitForPrompt(user, dialog, "~Write");
        step(user, dialog, "~Write");
        // A new medium for copy 2, so that the contents checked at the end come from the second
        // copy alone.
        target->insertMedium(MediumOf("1.44M"));
        step(user, dialog, "~OK");
        endWithOk(user, dialog);
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, DID_OK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Arrgh!  3 sectors of this disk could not be read.  Every copy carries a marker in their place "
              "(cylinder/head/sector): 0/1/5 12/0/3 79/1/18.");
    // The vector above takes a single box whatever happens; the log covers the whole run and would
    // show another one at either copy.
    EXPECT_EQ(pm::messageBoxLog().size(), 1u) << "one box, not one per copy";
    EXPECT_NE(
        err.find("brinekeg: A: disk 1 of 1 of Monkey Island: 3 bad sectors (cylinder/head/sector) 0/1/5 "
                 "12/0/3 79/1/18; rescued: every copy carries a marker in their place\n"),
        std::string::npos)
        << err;
    const auto lines = log();
    // One line for the read, then one for each of the two copies, in the order of the remarks
    // below.
    ASSERT_EQ(lines.size(), 3u);
    const char* remarks[] = {
        "rescued, the marker in place of 3 bad sectors (cylinder/head/sector) 0/1/5 12/0/3 79/1/18",
        "a rescued original's, the marker in place of 3 bad sectors (cylinder/head/sector) 0/1/5 12/0/3 "
        "79/1/18",
        "a rescued original's, the marker in place of 3 bad sectors (cylinder/head/sector) 0/1/5 12/0/3 "
        "79/1/18",
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(lines[i].size(), 10u);
        EXPECT_EQ(lines[i][9], remarks[i]);
    }
    EXPECT_EQ(lines[0][6], lines[2][6]) << "the copies are the rescued image";
    const std::vector<BYTE> copy = target->contents();
    // Cylinders and heads count from 0 but sectors from 1: one track of 18 * 512 = 9216 bytes,
    // then four sectors, gives 9216 + 2048 = 11264.
    const std::size_t at = (0 * 2 + 1) * 9216 + 4 * 512;  // cylinder 0, head 1, sector 5
    EXPECT_EQ(std::string(copy.begin() + at, copy.begin() + at + 22), "BAD SECTOR BAD SECTOR ");
}

// Without rescuing, the read stops at the first bad sector, so 12/0/3 and 79/1/18 are never
// reached and must not be named.
TEST_F(BadSectorCopy, AReadThatEndsAtABadSectorNamesItInTheBalloonOnStandardErrorAndInTheLog)
{
    Look failed{};
    testing::internal::CaptureStderr();
    runDialog([&](User& user, HWND dialog) {
        user.pressButton(dialog, DID_OK);
        // Waits for the balloon to begin with the error and for the button to be enabled again, as
        // the retries have to run out first.
        user.waitFor([&] {
            const Look look = LookAt(dialog);
            return look.actionEnabled && look.balloon.rfind("Read error!", 0) == 0;
        });
        failed = SettledLook(dialog);
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(failed.balloon, "Read error!  Press \"Read\" to try again.  Bad (cyl/head/sec): 0/1/5");
    EXPECT_NE(
        err.find("brinekeg: A: disk 1 of 1 of Monkey Island: 1 bad sector (cylinder/head/sector) 0/1/5; the "
                 "read failed\n"),
        std::string::npos)
        << err;
    const auto lines = log();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 10u);
    EXPECT_EQ(lines[0][3], "original");
    // No complete image was read, so the field compared between read and copy in the test above
    // holds only a dash.
    EXPECT_EQ(lines[0][6], "-");
    EXPECT_EQ(lines[0][7], "unreadable");
    EXPECT_EQ(lines[0][9], "the read ended at 1 bad sector (cylinder/head/sector) 0/1/5");
    EXPECT_EQ(source->count(Request::Recalibrate), 3u) << "three retries by default";
}
