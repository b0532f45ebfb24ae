// Software > Pirate in the running program: the checks before any dialog,
// the set-up dialog, the blank stock compared with what the run needs and
// the deduction offered after a completed run.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>

#include "catalog/catalog_record.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/standard_formats.h"
#include "platform/pm/pm.h"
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

BIOSPARAMETERBLOCK OneFourFour()
{
    // FormatNamed's result is dereferenced unchecked, so the name must be one it knows.
    return ParameterBlockOf(*FormatNamed("1.44M"));
}

// Two disk types, the first with drives A and B; `blanks` is its stock.
std::string dataFile(LONG blanks, int disks, const std::string& letters = "BBBCAA")
{
    // The first character of `letters` picks the disk type: 'B' is Floppy with drives A and B, 'C'
    // is CD-ROM with none, and 'A' is the Unknown type. The 7 after `blanks` must come back
    // untouched when a deduction is saved.
    return lines({"BRINEKEG", "%VERSION=1.10", "%DISKTYPES=2", "Floppy         AB", "CD-ROM         @@",
                  "%CLASSES=1", "Admiral", "%SOFTWARETYPES=1", "Game", "%BLANKS=" + std::to_string(blanks) + ",7",
                  "%NUMENTRYS=1"}) +
           entryLines("Monkey Island", "1.0", letters, disks, "INSTALL", "GO", "Arr");
}

HWND viewOf(HWND frame)
{
    return WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), ID_DETAILSVIEW);
}

// The selection is posted, so it takes effect only when the program handles the message. The wait
// holds the script until the record carries CRA_SELECTED; a null record, as from a list still
// empty, just keeps it waiting.
void selectFirstRow(User& user, HWND frame)
{
    WinPostMsg(viewOf(frame), PMM_CNRSELECT, MPFROMLONG(0), 0);
    user.waitFor([&] {
        auto* first = reinterpret_cast<CatalogRecord*>(
            WinSendMsg(viewOf(frame), CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
        return first && (first->core.flRecordAttr & CRA_SELECTED);
    });
}

// The copy set-up with the number of copies chosen by the cursor keys, then "~Pirate".
void chooseCopies(User& user, int copies)
{
    // The ASSERT macros return from the enclosing function, so a helper that uses them has to
    // return void.
    HWND setup = user.waitForTopLevel(DLG_COPY_SETUP);
    ASSERT_NE(setup, 0u);
    user.waitForFocusIn(setup);
    // The count starts at 1, so 3 copies take two presses and 1 copy takes none.
    for (int i = 1; i < copies; ++i)
        user.pressKey(VK_UP);
    user.waitFor([&] { return User::textOf(WinWindowFromID(setup, SETUP_COPIES)) == std::to_string(copies); });
    user.pressKey(VK_ENTER);
    // Returns once the set-up is gone, so the caller's next wait is for whatever follows it: the
    // stock question or the progress dialog.
    user.waitFor([&] { return !WinIsWindow(0, setup); });
}

// The whole run in dialog 1600 by keyboard: Enter presses the action button.
void copyEveryDisk(User& user, int disks, int copies)
{
    HWND progress = user.waitForTopLevel(DLG_COPY_PROGRESS);
    ASSERT_NE(progress, 0u);
    const HWND action = WinWindowFromID(progress, DID_OK);
    // The button's text alone can't tell one step from the next: after copy 1 of 2 it reads
    // "~Write" again. Requiring the copy and disk fields as well keeps a wait for copy 2 from
    // being met by the prompt for copy 1.
    auto await = [&](const std::string& text, const std::string& copy, const std::string& disk) {
        return user.waitFor([&] {
            return WinIsWindowEnabled(action) && User::textOf(action) == text &&
                   User::textOf(WinWindowFromID(progress, PROGRESS_COPY)) == copy &&
                   User::textOf(WinWindowFromID(progress, PROGRESS_DISK)) == disk;
        });
    };
    // Each disk is read once and then written `copies` times before the next disk. With 2 disks
    // and 2 copies that is Read, Write, Write, Read, Write, Write: six presses before the final
    // "~OK".
    for (int d = 1; d <= disks; ++d) {
        const std::string disk = std::to_string(d) + " of " + std::to_string(disks);
        ASSERT_TRUE(await("~Read", "Original", disk));
        user.pressButton(progress, DID_OK);
        for (int c = 1; c <= copies; ++c) {
            ASSERT_TRUE(await("~Write", std::to_string(c) + " of " + std::to_string(copies), disk));
            user.pressButton(progress, DID_OK);
        }
    }
    // The same button ends the run. Only this last press closes the dialog with OK, which the
    // offer to deduct depends on.
    ASSERT_TRUE(user.waitFor([&] { return WinIsWindowEnabled(action) && User::textOf(action) == "~OK"; }));
    user.pressButton(progress, DID_OK);
    user.waitFor([&] { return !WinIsWindow(0, progress); });
}

// Fixture that runs the whole program against a scratch home and two simulated 1.44M drives, A as
// the source and B as the target. The drives stay reachable after the program ends, so tests can
// count the requests they received.
class Pirate : public ::testing::Test {
protected:
    // Declared first, so it is destroyed last and still watches while the other members are torn
    // down.
    Watchdog watchdog{90s, "program run"};
    ScratchHome home;
    std::shared_ptr<TestDrive> source = std::make_shared<TestDrive>(OneFourFour());
    std::shared_ptr<TestDrive> target = std::make_shared<TestDrive>(OneFourFour());

    void SetUp() override
    {
        // The message box log and the drive table outlive a single test. Clearing the log here
        // makes boxTexts() hold this test's boxes only, and TearDown empties the table again.
        pm::clearMessageBoxLog();
        SetDriveTable({{'A', source}, {'B', target}});
    }
    void TearDown() override { SetDriveTable({}); }

    // Starts the program on `file`, selects the entry, runs `steps` and exits.
    void run(const std::string& file, const std::function<void(User&, HWND)>& steps)
    {
        // The data file has to be in place before the program starts.
        home.write("PIRATE.DAT", file);
        runProgram({}, [&](User& user) {
            // The box about the missing help comes first in every run, which is why each expected
            // list of texts begins with kNoHelp.
            user.answerMessageBox(MBID_OK);  // no help library
            HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
            ASSERT_NE(frame, 0u);
            user.waitForFocusIn(frame);
            selectFirstRow(user, frame);
            steps(user, frame);
            // Exit is chosen from the main window's menu, so `steps` must have closed every dialog
            // and box it opened.
            user.chooseMenuItem(frame, IDM_EXIT);
        });
    }

    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const pm::MessageBoxRecord& r : pm::messageBoxLog())
            texts.push_back(r.text);
        return texts;
    }
};

const std::string kNoHelp = "Maps and compass fell into water!  No help available!!";
const std::string kWeak = "Blank disk cargo a bit weak.  Should we cast off anyway?";
const std::string kDeduct = "Shall I deduct ye diskettes from blank disk booty?";

// One run of the stock check. In the two answer fields 0 can stand for "no such box" because no
// MBID_ button value is 0. The need is disks times copies, and `stockAfter` equal to `stock` means
// the data file must not change at all.
struct StockRow {
    const char* name;
    LONG stock;
    int disks;
    int copies;
    ULONG answerToWeak;    // 0: message 31 must not come
    ULONG answerToDeduct;  // 0: message 30 must not come
    bool copied;
    LONG stockAfter;
};

// Examples: 2 disks in 2 copies need 4, so a stock of 4 just covers them and Yes leaves 0; 1 disk
// in 3 copies takes 10 down to 7. The last row guards the comparison itself: INT32_MIN minus a
// need of 1 does not fit in 32 bits, so a check done by subtraction could overflow.
const StockRow kStockRows[] = {
    // name                                   stock disks copies  to 31      to 30      copied  after
    {"stock equal to the need, Yes deducts",      4,    2,     2,  0,         MBID_YES,  true,    0},
    {"stock equal to the need, No keeps it",      4,    2,     2,  0,         MBID_NO,   true,    4},
    {"stock above the need, Yes deducts",        10,    1,     3,  0,         MBID_YES,  true,    7},
    {"stock 3 for 4: asked, never deducted",      3,    2,     2,  MBID_YES,  0,         true,    3},
    {"stock 3 for 4: No copies nothing",          3,    2,     2,  MBID_NO,   0,         false,   3},
    {"a negative stock is too small",            -1,    1,     1,  MBID_YES,  0,         true,   -1},
    {"the most negative stock is too small", INT32_MIN,  1,     1,  MBID_YES,  0,         true, INT32_MIN},
};

// Pirate already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class StockAccounting : public Pirate, public ::testing::WithParamInterface<StockRow> {};

}  // namespace

TEST_P(StockAccounting, ComparesTheStockWithTheNeedAndDeductsOnlyWhatItCovers)
{
    const StockRow& row = GetParam();
    const std::string file = dataFile(row.stock, row.disks);
    bool progressOpened = false;
    run(file, [&](User& user, HWND) {
        user.typeCharacter('p', KC_ALT);
        chooseCopies(user, row.copies);
        // This question comes between the set-up and the progress dialog; a No ends the command
        // there, with nothing copied.
        if (row.answerToWeak)
            user.answerMessageBox(row.answerToWeak);
        if (row.copied) {
            progressOpened = true;
            copyEveryDisk(user, row.disks, row.copies);
        }
        if (row.answerToDeduct)
            user.answerMessageBox(row.answerToDeduct);
    });
    // The boxes are compared as a whole, in order, so an unexpected question fails the test as
    // surely as a missing one.
    std::vector<std::string> expected = {kNoHelp};
    if (row.answerToWeak)
        expected.push_back(kWeak);
    if (row.answerToDeduct)
        expected.push_back(kDeduct);
    EXPECT_EQ(boxTexts(), expected);
    EXPECT_EQ(progressOpened, row.copied);
    // One write request per track, 160 tracks to a disk: 2 disks in 2 copies make 640.
    EXPECT_EQ(target->count(Request::Write), row.copied ? 160u * row.disks * row.copies : 0u);
    EXPECT_EQ(dos::hardErrorSetting(), dos::HardErrors::Enabled);
    const std::string saved = home.read("PIRATE.DAT");
    if (row.stockAfter == row.stock)
        EXPECT_EQ(saved, file);  // nothing changed, nothing written
    else
        EXPECT_NE(saved.find("%BLANKS=" + std::to_string(row.stockAfter) + ",7\r\n"), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(Blanks, StockAccounting, ::testing::ValuesIn(kStockRows),
                         [](const ::testing::TestParamInfo<StockRow>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique. Rows whose names differ only in punctuation would
                             // therefore collide.
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST_F(Pirate, TheSetUpShowsTheEntryAndTheTotalFollowsTheCopies)
{
    std::string name, version, media, perCopy, totalAtOne, totalAtMost, copiesAtMost;
    bool hardErrorsOffMeanwhile = false;
    // A stock of 0 covers nothing, yet no question is expected here: the stock is compared only
    // after the set-up is confirmed.
    run(dataFile(0, 99), [&](User& user, HWND frame) {
        user.chooseMenuItem(frame, IDM_PIRATE);
        HWND setup = user.waitForTopLevel(DLG_COPY_SETUP);
        ASSERT_NE(setup, 0u);
        user.waitForFocusIn(setup);
        auto text = [&](USHORT id) { return User::textOf(WinWindowFromID(setup, id)); };
        hardErrorsOffMeanwhile = dos::hardErrorSetting() == dos::HardErrors::Disabled;
        name = text(SETUP_NAME);
        version = text(SETUP_VERSION);
        media = text(SETUP_MEDIA);
        perCopy = text(SETUP_PERCOPY);
        totalAtOne = text(SETUP_TOTAL);
        // 98 presses reach 99 from 1; the other 22 must change nothing. The total is then 99 disks
        // times 99 copies, 9801.
        for (int i = 0; i < 120; ++i)  // past the top: it stays at 99
            user.pressKey(VK_UP);
        user.waitFor([&] { return text(SETUP_TOTAL) == "9801"; });
        totalAtMost = text(SETUP_TOTAL);
        copiesAtMost = text(SETUP_COPIES);
        user.pressKey(VK_ESC);
        user.waitFor([&] { return !WinIsWindow(0, setup); });
    });
    EXPECT_EQ(name, "Monkey Island");
    EXPECT_EQ(version, "1.0");
    EXPECT_EQ(media, "Floppy");
    EXPECT_EQ(perCopy, "99");
    EXPECT_EQ(totalAtOne, "99");
    EXPECT_EQ(copiesAtMost, "99");
    EXPECT_EQ(totalAtMost, "9801");
    EXPECT_TRUE(hardErrorsOffMeanwhile);
    // Cancel: no question, no copy, nothing changed.
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kNoHelp});
    EXPECT_EQ(source->count(Request::Open), 0u);
    EXPECT_EQ(dos::hardErrorSetting(), dos::HardErrors::Enabled);
    EXPECT_EQ(home.read("PIRATE.DAT"), dataFile(0, 99));
}

namespace {

struct RefusalRow {
    const char* name;
    std::string letters;
    int disks;
    bool selected;
    std::string caption;
    std::string text;
};

// Only the first letter varies, and with it the disk type. Zero and negative disk counts are
// refused with the same box as a type without drives.
const RefusalRow kRefusals[] = {
    {"nothing selected", "BBBCAA", 1, false, "ARRGH!!", "Undefined error."},
    {"a disk type without drives", "CBBCAA", 1, true, "Avast!", "This software is on a format which we cannot pirate!"},
    {"the Unknown disk type", "ABBCAA", 1, true, "Avast!", "This software is on a format which we cannot pirate!"},
    {"no disks", "BBBCAA", 0, true, "Avast!", "This software is on a format which we cannot pirate!"},
    {"a negative disk count", "BBBCAA", -3, true, "Avast!", "This software is on a format which we cannot pirate!"},
};

class Refusals : public Pirate, public ::testing::WithParamInterface<RefusalRow> {};

}  // namespace

// Starts the program itself because run() always selects the first row, and one case needs no
// selection.
TEST_P(Refusals, ComeBeforeAnyDialog)
{
    const RefusalRow& row = GetParam();
    home.write("PIRATE.DAT", dataFile(5, row.disks, row.letters));
    pm::MessageBoxRecord box;
    // Starts as true so that a script that stops early fails the check below.
    bool setupOpened = true;
    runProgram({}, [&](User& user) {
        user.answerMessageBox(MBID_OK);
        HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
        ASSERT_NE(frame, 0u);
        user.waitForFocusIn(frame);
        if (row.selected)
            selectFirstRow(user, frame);
        user.chooseMenuItem(frame, IDM_PIRATE);
        box = user.waitForMessageBox();
        // Looked up while the refusal is still on screen, before it is answered.
        setupOpened = User::findTopLevel(DLG_COPY_SETUP) != 0;
        user.answerMessageBox(MBID_OK);
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    EXPECT_EQ(box.caption, row.caption);
    EXPECT_EQ(box.text, row.text);
    // An exact match: MB_OK is 0, so the icon flag is the entire style.
    EXPECT_EQ(box.style, MB_ICONEXCLAMATION);
    EXPECT_FALSE(setupOpened);
}

INSTANTIATE_TEST_SUITE_P(Entries, Refusals, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalRow>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST_F(Pirate, AWriteThatCannotStartLeavesNothingAllocated)
{
    const ULONG blocksBefore = dos::LiveMemoryBlocks();
    ULONG blocksDuringRun = 0;
    pm::MessageBoxRecord box;
    run(dataFile(5, 1), [&](User& user, HWND) {
        user.typeCharacter('P', KC_ALT);
        chooseCopies(user, 1);
        HWND progress = user.waitForTopLevel(DLG_COPY_PROGRESS);
        ASSERT_NE(progress, 0u);
        user.pressButton(progress, DID_OK);
        const HWND action = WinWindowFromID(progress, DID_OK);
        user.waitFor([&] { return WinIsWindowEnabled(action) && User::textOf(action) == "~Write"; });
        blocksDuringRun = dos::LiveMemoryBlocks();
        // Set only after the read has finished, so the refused thread is the one for the write.
        dos::FailThreadCreations(1);
        user.pressButton(progress, DID_OK);
        box = user.waitForMessageBox();
        user.answerMessageBox(MBID_OK);
        user.waitFor([&] { return !WinIsWindow(0, progress); });
    });
    // Clears the setting so that a failure left unused cannot reach a later test.
    dos::FailThreadCreations(0);
    EXPECT_EQ(box.text, "Unknown error!");
    EXPECT_EQ(blocksDuringRun, blocksBefore + 2);  // the image and the track layout
    EXPECT_EQ(dos::LiveMemoryBlocks(), blocksBefore);
    EXPECT_EQ(target->count(Request::Open), 0u);
    // No deduction offered: the run did not end with OK.
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{kNoHelp, "Unknown error!"}));
}
