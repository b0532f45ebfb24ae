// The copy progress dialog driven as the user drives it: whole runs, every
// group of result codes of each step with what the user is told, the format
// offer and the retry, and the flag on the mast.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "duplicate/workers/progress_messages.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/folder_drive.h"
#include "platform/dos/drives/standard_formats.h"
#include "platform/pm/pm.h"
#include "program_state/message_catalogue.h"
#include "resources/Brinekeg.h"
#include "tests/duplicate/dialogs/copy_dialog_fixture.h"
#include "tests/support/drives/drive_faults.h"
#include "tests/support/scratch_home.h"

using namespace copy_dialog_testing;
using namespace dos::drives;
using namespace drive_faults;

namespace {

const std::string kReadError = "Read error!  Press \"Read\" to try again.";
const std::string kWriteError = "Write error!  Press \"Write\" to try again.";

// Gives an empty vector when the file cannot be opened, so a missing copy shows up as a failed
// comparison with the expected bytes.
std::vector<BYTE> FileBytes(const std::string& path)
{
    std::vector<BYTE> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // An int, because a byte of FF stored in a char could equal EOF and end the reading early.
        int c;
        while ((c = std::fgetc(f)) != EOF)
            bytes.push_back(static_cast<BYTE>(c));
        std::fclose(f);
    }
    return bytes;
}

void WriteFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

class CopyProgress : public CopyDialog {};

}  // namespace

TEST_F(CopyProgress, OneDiskOneCopyFromOpeningToOk)
{
    Look opening{}, afterRead{}, done{};
    std::vector<std::string> captionsWhileRunning;
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        opening = LookAt(dialog);
        afterRead = step(user, dialog, "~Write");
        done = step(user, dialog, "~OK");
        endWithOk(user, dialog);
    });
    EXPECT_EQ(result, DID_OK);
    EXPECT_EQ(opening.action, "~Read");
    EXPECT_EQ(opening.balloon, kInsertOriginal);
    EXPECT_EQ(opening.copy, "Original");
    EXPECT_EQ(opening.disk, "1 of 1");
    EXPECT_EQ(afterRead.balloon, kInsertBlank);
    EXPECT_EQ(afterRead.copy, "1 of 1");
    EXPECT_EQ(done.balloon, "Software Piracy Complete!");
    EXPECT_FALSE(done.cancelEnabled);
    EXPECT_EQ(target->contents(), source->contents());
    // One request for each track: 80 cylinders times 2 heads. A track read twice would raise the
    // count.
    EXPECT_EQ(source->count(Request::Read), 160u);
    // The letters stay in the catalogue after the run.
    EXPECT_STREQ(MessageOf(MSG_INSERT_ORIGINAL)->text, kInsertOriginal.c_str());
    EXPECT_STREQ(MessageOf(MSG_INSERT_BLANK)->text, kInsertBlank.c_str());
}

TEST_F(CopyProgress, TwoDisksTwoCopiesReadEachOriginalOnceAndCountInOrder)
{
    // Folder drives: two originals in the A folder, the copies land in the B folder.
    testing_support::ScratchHome home;
    const StandardFormat& format = *FormatNamed("1.44M");
    std::filesystem::create_directories(home.file("A"));
    // Different seeds make the originals differ at every byte, so a copy of the wrong disk cannot
    // pass.
    WriteFile(home.file("A/disk1.img"), Pattern(1474560, 1));
    WriteFile(home.file("A/disk2.img"), Pattern(1474560, 2));
    SetDriveTable({{'A', std::make_shared<FolderDrive>(home.file("A"), format)},
                   {'B', std::make_shared<FolderDrive>(home.file("B"), format)}});
    useEntry(2, 2);

    std::vector<std::pair<std::string, std::string>> fields;  // copy, disk at every prompt
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        auto note = [&](const Look& l) { fields.emplace_back(l.copy, l.disk); };
        note(LookAt(dialog));
        // Two copies of disk 1, then the second original, then its two copies. "~Read" comes up
        // once in the list because the first one is the opening prompt, and with that prompt's
        // note the six steps give seven entries.
        for (const char* next : {"~Write", "~Write", "~Read", "~Write", "~Write", "~OK"})
            note(step(user, dialog, next));
        endWithOk(user, dialog);
    });
    EXPECT_EQ(result, DID_OK);
    // The last entry repeats the one before: the closing "~OK" prompt counts no further, and
    // step() recognises it by the changed caption.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Original", "1 of 2"}, {"1 of 2", "1 of 2"}, {"2 of 2", "1 of 2"}, {"Original", "2 of 2"},
        {"1 of 2", "2 of 2"},   {"2 of 2", "2 of 2"}, {"2 of 2", "2 of 2"},
    };
    EXPECT_EQ(fields, expected);
    const std::vector<BYTE> one = Pattern(1474560, 1), two = Pattern(1474560, 2);
    // entry has no version here, so the name goes straight from the package to the disk number.
    EXPECT_EQ(FileBytes(home.file("B/Monkey Island - disk 1 of 2 - copy 1.img")), one);
    EXPECT_EQ(FileBytes(home.file("B/Monkey Island - disk 1 of 2 - copy 2.img")), one);
    EXPECT_EQ(FileBytes(home.file("B/Monkey Island - disk 2 of 2 - copy 1.img")), two);
    EXPECT_EQ(FileBytes(home.file("B/Monkey Island - disk 2 of 2 - copy 2.img")), two);
    // A default directory_iterator is the end, so the distance is the number of entries in the
    // folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.file("B")), {}), 4) << "four copies, nothing else";
}

namespace {

enum class Step { Read, Write };

// What a result code leads to, as the user sees it.
struct ResultRow {
    const char* name;
    Step step;                // the failing step (a write follows a good read)
    TestDriveFaults faults;   // on that step's drive
    const char* targetMedium;
    std::string boxText;      // "" when no box comes
    ULONG answer;             // to the box
    bool dialogEnds;          // the dialog closed itself with 2
    std::string action;       // else: the prompt afterwards
    std::string balloon;
};

// A fault on one track, cylinder 40 head 1: the drive opens and locks as usual and the code comes
// from the read request itself.
TestDriveFaults ReadFault(APIRET rc)
{
    TestDriveFaults f;
    f.read = TrackFault{{40, 1}, rc};
    return f;
}

TestDriveFaults WriteFault(APIRET rc)
{
    TestDriveFaults f;
    f.write = TrackFault{{12, 0}, rc};
    return f;
}

const std::string kBusy = "Cannot access drive.  It is locked or in use by another process.";
const std::string kOfferFormat = "Cannot write to this disk.  Should I attempt to format the disk?";
const std::string kProtected = "This disk is write protected.";
const std::string kUnknown = "Unknown error!";
// A full target: where it is, and no format offered.
const std::string kTargetFull =
    "The target be full to the gunwales: this copy does not fit.  Make room there, or choose another target, "
    "and write again.\n\nB: test drive";

// A whole track that stays bad, sector after sector: the balloon names it.
const std::string kTrackBad =
    kReadError + "  Bad (cyl/head/sec): 40/1/1 40/1/2 40/1/3 40/1/4 and 14 more";

// The same code can mean different things by step: 30 is a read error when reading but unexpected
// when writing, 19 is unexpected when reading but a protected disk when writing. Code 11 on a
// write needs no fault, as the 720K disk differs from the 1.44M original. A bad track names four
// sectors and counts the rest, 4 + 14 = 18 to a track. The rows copy the strings above at
// start-up, so those have to be defined first.
const ResultRow kResultRows[] = {
    // name                              step         faults                                  target   box           answer      ends   prompt     balloon
    {"read 5: drive busy",               Step::Read,  Open(ERROR_ACCESS_DENIED),               "1.44M", kBusy,        MBID_OK,    false, "~Read",   kInsertOriginal},
    {"read 99: drive busy",              Step::Read,  Open(ERROR_DEVICE_IN_USE),               "1.44M", kBusy,        MBID_OK,    false, "~Read",   kInsertOriginal},
    {"read 108: drive busy",             Step::Read,  Lock(ERROR_DRIVE_LOCKED),                "1.44M", kBusy,        MBID_OK,    false, "~Read",   kInsertOriginal},
    {"read 21: read error",              Step::Read,  Open(ERROR_NOT_READY),                   "1.44M", "",           0,          false, "~Read",   kReadError},
    {"read 23: read error",              Step::Read,  ReadFault(ERROR_CRC),                    "1.44M", "",           0,          false, "~Read",   kTrackBad},
    {"read 11: read error",              Step::Read,  Parameters(ERROR_BAD_FORMAT),            "1.44M", "",           0,          false, "~Read",   kReadError},
    {"read 27: read error",              Step::Read,  Parameters(ERROR_SECTOR_NOT_FOUND),      "1.44M", "",           0,          false, "~Read",   kReadError},
    {"read 30: read error",              Step::Read,  ReadFault(ERROR_READ_FAULT),             "1.44M", "",           0,          false, "~Read",   kTrackBad},
    {"read 19: unexpected",              Step::Read,  Open(ERROR_WRITE_PROTECT),               "1.44M", kUnknown,     MBID_OK,    true,  "",        ""},
    {"read 87: unexpected",              Step::Read,  Open(ERROR_INVALID_PARAMETER),           "1.44M", kUnknown,     MBID_OK,    true,  "",        ""},
    {"write 108: drive busy",            Step::Write, Lock(ERROR_DRIVE_LOCKED),                "1.44M", kBusy,        MBID_OK,    false, "~Write",  kInsertBlank},
    {"write 5: drive busy",              Step::Write, Open(ERROR_ACCESS_DENIED),               "1.44M", kBusy,        MBID_OK,    false, "~Write",  kInsertBlank},
    {"write 21: write error",            Step::Write, Open(ERROR_NOT_READY),                   "1.44M", "",           0,          false, "~Write",  kWriteError},
    {"write 23: write error",            Step::Write, WriteFault(ERROR_CRC),                   "1.44M", "",           0,          false, "~Write",  kWriteError},
    {"write 11: format offered, No",     Step::Write, {},                                      "720K",  kOfferFormat, MBID_NO,    false, "~Write",  kInsertBlank},
    {"write 27: format offered, No",     Step::Write, Parameters(ERROR_SECTOR_NOT_FOUND),      "1.44M", kOfferFormat, MBID_NO,    false, "~Write",  kInsertBlank},
    {"write 29: format offered, No",     Step::Write, WriteFault(ERROR_WRITE_FAULT),           "1.44M", kOfferFormat, MBID_NO,    false, "~Write",  kInsertBlank},
    {"write 112: target full",           Step::Write, WriteFault(ERROR_DISK_FULL),             "1.44M", kTargetFull,  MBID_OK,    false, "~Write",  kInsertBlank},
    {"write 19: protected, Cancel",      Step::Write, Protected(),                             "1.44M", kProtected,   MBID_CANCEL, false, "~Write", kInsertBlank},
    {"write 30: unexpected",             Step::Write, WriteFault(ERROR_READ_FAULT),            "1.44M", kUnknown,     MBID_OK,    true,  "",        ""},
    {"write 87: unexpected",             Step::Write, Open(ERROR_INVALID_PARAMETER),           "1.44M", kUnknown,     MBID_OK,    true,  "",        ""},
};

class ResultGroups : public CopyDialog, public ::testing::WithParamInterface<ResultRow> {};

}  // namespace

TEST_P(ResultGroups, TellTheUserAndLeadBackToThePrompt)
{
    const ResultRow& row = GetParam();
    target->insertMedium(MediumOf(row.targetMedium));
    (row.step == Step::Read ? source : target)->setFaults(row.faults);
    // Stays empty when no box is expected, which is what the comparison with an empty boxText
    // relies on.
    pm::MessageBoxRecord box;
    Look after{};
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        // The faults of a write row sit on the target, so this read succeeds and brings up the
        // prompt under test.
        if (row.step == Step::Write)
            step(user, dialog, "~Write");
        // Pressed without step(), because the rows that go on come back to the prompt they left,
        // and step() waits for a change.
        user.pressButton(dialog, DID_OK);
        if (!row.boxText.empty()) {
            box = user.waitForMessageBox();
            user.answerMessageBox(row.answer);
        }
        if (row.dialogEnds)
            return;
        // Back at the prompt: the button enabled again, the balloon settled.
        user.waitFor([&] {
            // Rows without a box have an error text as balloon, so the prompt from before the
            // press does not match. Rows whose balloon is the same as before have waited for their
            // box by now.
            const Look l = LookAt(dialog);
            return l.actionEnabled && l.action == row.action && l.balloon == row.balloon;
        });
        after = SettledLook(dialog);
        user.pressButton(dialog, DID_CANCEL);
    });
    // Both ways out give the same result: the dialog that ended itself and the one closed with
    // Cancel above.
    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_EQ(box.text, row.boxText);
    if (row.boxText == kUnknown) {
        EXPECT_EQ(box.caption, "Piracy error!");
        EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION);
    }
    if (row.boxText == kTargetFull) {
        EXPECT_EQ(box.caption, "No room in the hold!");
        EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION);
    }
    if (!row.dialogEnds) {
        EXPECT_EQ(after.action, row.action);
        EXPECT_EQ(after.balloon, row.balloon);
        EXPECT_EQ(after.copy, row.step == Step::Read ? "Original" : "1 of 1");
    }
    // The log was emptied by the fixture's constructor, so it holds this run's boxes; a second box
    // for one result would show here.
    EXPECT_EQ(pm::messageBoxLog().size(), row.boxText.empty() ? 0u : 1u);
    // Whatever the result, the drives must be left closed and unlocked, or the next attempt could
    // find them busy.
    EXPECT_FALSE(source->isOpen() || source->isLocked() || target->isOpen() || target->isLocked());
}

INSTANTIATE_TEST_SUITE_P(EveryGroup, ResultGroups, ::testing::ValuesIn(kResultRows),
                         [](const ::testing::TestParamInfo<ResultRow>& info) {
                             std::string name;
                             // Test names take letters, digits and underscores: "read 5: drive
                             // busy" becomes "read_5__drive_busy". The names must stay different
                             // after that. The cast is needed because isalnum is undefined for
                             // negative char values.
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST_F(CopyProgress, WriteProtectedRetryWritesTheSameCopyAgain)
{
    // With two copies the counter shows whether the retry wrote copy 1 or skipped to the next.
    useEntry(1, 2);
    target->setFaults(Protected());
    pm::MessageBoxRecord box;
    Look beforeRetry{}, afterRetry{};
    runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        user.pressButton(dialog, DID_OK);
        box = user.waitForMessageBox();
        beforeRetry = LookAt(dialog);
        // Cleared while the box still waits, so the retry, which starts on the answer, meets a
        // writable disk.
        target->setFaults({});  // the tab moved
        user.answerMessageBox(MBID_RETRY);
        // Retry writes at once, without the button.
        user.waitFor([&] { return LookAt(dialog).copy == "2 of 2"; });
        afterRetry = waitForPrompt(user, dialog, "~Write");
    });
    EXPECT_EQ(box.text, kProtected);
    EXPECT_EQ(box.caption, "ARRGH!");
    EXPECT_EQ(box.style, MB_RETRYCANCEL);
    EXPECT_EQ(beforeRetry.copy, "1 of 2");
    EXPECT_EQ(afterRetry.copy, "2 of 2");
    EXPECT_EQ(target->contents(), source->contents());
}

TEST_F(CopyProgress, AnotherFormatOffersFormattingWithTheOriginalsParametersThenWritesAtOnce)
{
    target->insertMedium(MediumOf("720K"));
    pm::MessageBoxRecord offer;
    Look done{};
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        user.pressButton(dialog, DID_OK);
        offer = user.waitForMessageBox();
        user.answerMessageBox(MBID_YES);
        // No button is pressed after Yes: the format runs and the write follows, so the next
        // prompt is the closing one.
        done = waitForPrompt(user, dialog, "~OK");
        endWithOk(user, dialog);
    });
    EXPECT_EQ(result, DID_OK);
    EXPECT_EQ(offer.text, kOfferFormat);
    EXPECT_EQ(offer.style, MB_YESNO);
    EXPECT_EQ(done.balloon, "Software Piracy Complete!");
    EXPECT_EQ(target->count(Request::Format), 160u);
    // The track count does not tell the two formats apart, since 720K also has 80 cylinders and 2
    // heads. The sector total does: 2880 for 1.44M against 1440.
    EXPECT_EQ(target->medium().totalSectors, MediumOf("1.44M").totalSectors);
    EXPECT_EQ(target->contents(), source->contents());
}

TEST_F(CopyProgress, AFailingFormatAsksMessage27RetryFormatsAgainCancelGoesBack)
{
    target->insertMedium(MediumOf("720K"));
    TestDriveFaults faults;
    // Formatting stops at cylinder 3 head 1 after 3 * 2 + 1 = 7 good tracks, so each try counts 8
    // requests. Yes starts one try and Retry another, which makes 16; Cancel starts none.
    faults.format = TrackFault{{3, 1}, ERROR_WRITE_FAULT};
    target->setFaults(faults);
    std::vector<std::string> texts;
    Look after{};
    runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        user.pressButton(dialog, DID_OK);
        // Yes answers the offer, Retry the first failure, Cancel the second. The text is noted
        // before the answer, which takes the box away.
        for (ULONG answer : {MBID_YES, MBID_RETRY, MBID_CANCEL}) {
            texts.push_back(user.waitForMessageBox().text);
            user.answerMessageBox(answer);
        }
        after = waitForPrompt(user, dialog, "~Write");
    });
    const std::string failed = "Format failed!  Insert a different target disk and press \"Write\".";
    EXPECT_EQ(texts, (std::vector<std::string>{kOfferFormat, failed, failed}));
    EXPECT_EQ(after.balloon, kInsertBlank);
    EXPECT_EQ(after.copy, "1 of 1");
    EXPECT_EQ(target->count(Request::Format), 2u * 8u);  // each try ends at its eighth track, 3/1
    // The first write turned the 720K disk down before sending a write request, and the failed
    // formats led to none.
    EXPECT_EQ(target->count(Request::Write), 0u);
}

// A format that fills the target (an image file growing on a full file
// system) is no failed format to try again: the box says the target is
// full, and the run is back at Write.
TEST_F(CopyProgress, AFormatThatFindsTheTargetFullSaysSoAndGoesBackToWrite)
{
    target->insertMedium(MediumOf("720K"));
    TestDriveFaults faults;
    // The same track as in the failing format above but another code, so the code alone decides
    // which box comes.
    faults.format = TrackFault{{3, 1}, ERROR_DISK_FULL};
    target->setFaults(faults);
    std::vector<std::string> texts;
    Look after{};
    runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        user.pressButton(dialog, DID_OK);
        // The second box is answered with OK; the format is not tried again and the run returns to
        // the prompt.
        for (ULONG answer : {MBID_YES, MBID_OK}) {
            texts.push_back(user.waitForMessageBox().text);
            user.answerMessageBox(answer);
        }
        after = waitForPrompt(user, dialog, "~Write");
        user.pressButton(dialog, DID_CANCEL);
    });
    EXPECT_EQ(texts, (std::vector<std::string>{kOfferFormat, kTargetFull}));
    EXPECT_EQ(after.balloon, kInsertBlank);
    EXPECT_EQ(after.copy, "1 of 1");
    EXPECT_EQ(pm::messageBoxLog().size(), 2u);
}

namespace {

// Where the flag stands while the drive serves one track.
struct FlagRow {
    const char* name;
    BIOSPARAMETERBLOCK medium;
    TrackPlace track;
    bool atTop;  // else at the foot of the mast
};

BIOSPARAMETERBLOCK OneCylinder()
{
    BIOSPARAMETERBLOCK bpb = MediumOf("1.44M");
    bpb.cylinders = 1;
    // The sector total has to follow the cylinder count: 1 cylinder * 2 heads * 18 sectors = 36,
    // where 1.44M has 2880.
    bpb.totalSectors = 2 * bpb.sectorsPerTrack;
    return bpb;
}

// The flag's height follows the cylinder, from the foot at 0 to the top at 79. With a single
// cylinder the first is also the last, and cylinder over last cylinder would be 0 / 0; the row
// expects the foot.
const FlagRow kFlagRows[] = {
    {"first cylinder", MediumOf("1.44M"), {0, 1}, false},
    {"last cylinder", MediumOf("1.44M"), {79, 1}, true},
    {"the only cylinder", OneCylinder(), {0, 1}, false},
};

class FlagOnTheMast : public CopyDialog, public ::testing::WithParamInterface<FlagRow> {};

}  // namespace

TEST_P(FlagOnTheMast, ClimbsCylinderByCylinder)
{
    const FlagRow& row = GetParam();
    source->insertMedium(row.medium);
    // The drive stops at this track until the gate opens, which holds the flag still while its
    // position is read.
    auto gate = std::make_shared<TrackGate>(row.track.cylinder, row.track.head);
    TestDriveFaults faults;
    faults.gate = gate;
    source->setFaults(faults);
    SWP picture{}, flag{};
    bool shown = false;
    runDialog([&](User& user, HWND dialog) {
        user.pressButton(dialog, DID_OK);
        ASSERT_TRUE(gate->waitUntilReached(std::chrono::seconds(10)));
        const std::string cylinder = std::to_string(row.track.cylinder);
        const std::string head = std::to_string(row.track.head);
        // Reaching the gate proves the drive's side alone; the dialog may not have shown the track
        // yet, so its fields are awaited as well.
        user.waitFor([&] {
            return User::textOf(WinWindowFromID(dialog, PROGRESS_TRACK)) == cylinder &&
                   User::textOf(WinWindowFromID(dialog, PROGRESS_HEAD)) == head;
        });
        SettledLook(dialog);  // the flag moves after the fields change
        WinQueryWindowPos(WinWindowFromID(dialog, PROGRESS_PICTURE), &picture);
        WinQueryWindowPos(WinWindowFromID(dialog, PROGRESS_FLAG), &flag);
        shown = WinIsWindowVisible(WinWindowFromID(dialog, PROGRESS_FLAG));
        // Opened after the positions are read; the read then runs to its end, and the prompt
        // awaited next shows that it did.
        gate->open();
        waitForPrompt(user, dialog, "~Write");
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(flag.x, picture.x + picture.cx);  // beside the mast
    // Window coordinates start at the lower left with y going up, so the foot is the picture's own
    // y. At the top the flag's height comes off, so that its upper edge meets the picture's.
    EXPECT_EQ(flag.y, row.atTop ? picture.y + picture.cy - flag.cy : picture.y);
}

INSTANTIATE_TEST_SUITE_P(Tracks, FlagOnTheMast, ::testing::ValuesIn(kFlagRows),
                         [](const ::testing::TestParamInfo<FlagRow>& info) {
                             std::string name;
                             // Only spaces are replaced here, so the row names must otherwise hold
                             // letters, digits or underscores.
                             for (const char* c = info.param.name; *c; ++c)
                                 name += *c == ' ' ? '_' : *c;
                             return name;
                         });

TEST_F(CopyProgress, TheBalloonTextLiesOverThePicturesBalloon)
{
    SWP picture{}, balloon{};
    runDialog([&](User& user, HWND dialog) {
        WinQueryWindowPos(WinWindowFromID(dialog, PROGRESS_PICTURE), &picture);
        WinQueryWindowPos(WinWindowFromID(dialog, PROGRESS_BALLOON), &balloon);
        user.pressButton(dialog, DID_CANCEL);
    });
    // The picture is shown at its own size, so the balloon is its pixel rectangle.
    EXPECT_EQ(picture.cx, 384);
    EXPECT_EQ(picture.cy, 256);
    // Measured from the picture's lower left corner: the balloon spans 120 to 296 across and 146
    // to 240 up, which leaves 16 pixels above it in a picture 256 high.
    EXPECT_EQ(balloon.x - picture.x, 120);
    EXPECT_EQ(balloon.y - picture.y, 146);
    EXPECT_EQ(balloon.cx, 176);
    EXPECT_EQ(balloon.cy, 94);
}
