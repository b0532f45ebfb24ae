// Before disk n is read and before each copy is written, the drive is asked
// whether its disk was changed since the run's last step on it; a disk that
// was not brings a box, and nothing is read, written, logged or counted
// twice. A drive that cannot tell is checked by comparing the original just
// read with the disk before it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/definition_tables.h"
#include "duplicate/dialogs/same_disk_box.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/folder_drive.h"
#include "platform/dos/drives/image_file_drive.h"
#include "platform/dos/drives/standard_formats.h"
#include "platform/pm/pm.h"
#include "tests/duplicate/dialogs/copy_dialog_fixture.h"
#include "tests/support/scratch_home.h"

using namespace copy_dialog_testing;
using namespace dos::drives;

namespace {

const std::string kJustRead = "This is the disk ye just read. Insert the next one.";
const std::string kJustWrote = "This is the disk ye just wrote. Insert the next one.";

std::string Bytes(const std::vector<BYTE>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> LogLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Field(const std::string& line, int n)
{
    std::istringstream split(line);
    std::string field;
    for (int i = 0; i <= n; ++i)
        std::getline(split, field, '\t');
    return field;
}

class ChangedDisk : public CopyDialog {
protected:
    // Replaces the file at the path by another one, as a user copying the
    // next disk's image over it would.
    void replaceFile(const std::string& name, const std::vector<BYTE>& bytes)
    {
        home.write(name + ".new", Bytes(bytes));
        std::filesystem::rename(home.file(name + ".new"), home.file(name));
    }
    // Presses the action button and answers the box that must come up.
    static pm::MessageBoxRecord pressAndAnswer(User& user, HWND dialog, ULONG answer)
    {
        user.pressButton(dialog, DID_OK);
        pm::MessageBoxRecord box = user.waitForMessageBox();
        user.answerMessageBox(answer);
        return box;
    }
    std::vector<std::string> log() const { return LogLines(home.read("state/brinekeg/copies.log")); }

    testing_support::ScratchHome home;
};

}  // namespace

// An image file as the source of a 2-disk package: reading "disk 2" from the
// same file is refused with the box; Retry, once the file is another, reads it.
TEST_F(ChangedDisk, AnImageSourceNotChangedForTheNextDiskBringsTheBoxAndRetryReadsTheNewFile)
{
    home.write("a.img", Bytes(Pattern(1474560, 1)));
    std::filesystem::create_directories(home.file("B"));
    SetDriveTable({{'A', std::make_shared<ImageFileDrive>(home.file("a.img"))},
                   {'B', std::make_shared<FolderDrive>(home.file("B"), *FormatNamed("1.44M"))}});
    useEntry(2, 1);
    pm::MessageBoxRecord box;
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        step(user, dialog, "~Read");
        user.pressButton(dialog, DID_OK);
        box = user.waitForMessageBox();
        replaceFile("a.img", Pattern(1474560, 2));
        user.answerMessageBox(MBID_RETRY);
        waitForPrompt(user, dialog, "~Write");
        step(user, dialog, "~OK");
        endWithOk(user, dialog);
    });
    EXPECT_EQ(result, DID_OK);
    EXPECT_EQ(box.text, kJustRead);
    EXPECT_EQ(pm::messageBoxLog().size(), 1u);
    const std::vector<std::string> lines = log();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(Field(lines[0], 6), Field(lines[2], 6)) << "disk 2 is not disk 1";
    EXPECT_EQ(Field(lines[2], 2), "disk 2 of 2");
    EXPECT_EQ(Field(lines[3], 6), Field(lines[2], 6));
}

// An image file as the target of two copies: the second write to the same
// file is refused; Cancel leaves one copy logged, "It is another disk"
// writes it.
TEST_F(ChangedDisk, ATargetWrittenTwiceWithoutAChangeAsksAndOnlyWhatIsWrittenIsLogged)
{
    std::filesystem::create_directories(home.file("A"));
    home.write("A/disk1.img", Bytes(Pattern(1474560, 1)));
    home.write("b.img", std::string(1474560, '\0'));
    SetDriveTable({{'A', std::make_shared<FolderDrive>(home.file("A"), *FormatNamed("1.44M"))},
                   {'B', std::make_shared<ImageFileDrive>(home.file("b.img"))}});
    useEntry(1, 2);
    std::vector<std::string> texts;
    std::size_t linesAfterCancel = 0;
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        step(user, dialog, "~Write");
        texts.push_back(pressAndAnswer(user, dialog, MBID_CANCEL).text);
        const Look back = waitForPrompt(user, dialog, "~Write");
        EXPECT_EQ(back.copy, "2 of 2") << back;
        linesAfterCancel = log().size();
        texts.push_back(pressAndAnswer(user, dialog, MBID_ANOTHER_DISK).text);
        waitForPrompt(user, dialog, "~OK");
        endWithOk(user, dialog);
    });
    EXPECT_EQ(result, DID_OK);
    EXPECT_EQ(texts, (std::vector<std::string>{kJustWrote, kJustWrote}));
    EXPECT_EQ(linesAfterCancel, 2u) << "the original and copy 1, once";
    EXPECT_EQ(log().size(), 3u);
}

// Source and target one drive: the copy may not go onto the original just read.
TEST_F(ChangedDisk, TheOriginalStillInTheOneDriveIsNotTakenForTheBlank)
{
    auto drive = std::make_shared<TestDrive>(MediumOf("1.44M"), [] {
        TestDriveFaults f;
        f.changeLine = ChangeLine::Reports;
        return f;
    }());
    drive->fill(Pattern(1474560, 1));
    SetDriveTable({{'A', drive}});
    definitionTables.diskTypes[1].targetDrive = 'A';
    pm::MessageBoxRecord box;
    runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        box = pressAndAnswer(user, dialog, MBID_CANCEL);
        waitForPrompt(user, dialog, "~Write");
        drive->insertMedium(MediumOf("1.44M"));
        step(user, dialog, "~OK");
        endWithOk(user, dialog);
    });
    EXPECT_EQ(box.text, kJustRead);
    EXPECT_EQ(drive->contents(), Pattern(1474560, 1)) << "the copy went onto the blank put in";
    EXPECT_EQ(drive->count(Request::Write), 160u);
}

// A folder drive presents its next original; with only one, disk 2 would be disk 1.
TEST_F(ChangedDisk, AFolderWithOneOriginalForTwoDisksAsksAtTheSecond)
{
    std::filesystem::create_directories(home.file("A"));
    home.write("A/disk1.img", Bytes(Pattern(1474560, 1)));
    SetDriveTable({{'A', std::make_shared<FolderDrive>(home.file("A"), *FormatNamed("1.44M"))},
                   {'B', std::make_shared<FolderDrive>(home.file("B"), *FormatNamed("1.44M"))}});
    useEntry(2, 1);
    pm::MessageBoxRecord box;
    const ULONG result = runDialog([&](User& user, HWND dialog) {
        step(user, dialog, "~Write");
        step(user, dialog, "~Read");
        box = pressAndAnswer(user, dialog, MBID_CANCEL);
        waitForPrompt(user, dialog, "~Read");
    });
    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_EQ(box.text, kJustRead);
    EXPECT_EQ(log().size(), 2u);
}

// A drive without a change line: the original just read is compared with the
// disk before it, and only the same bytes bring the box.
TEST_F(ChangedDisk, ADriveThatCannotTellIsCheckedByTheChecksumOfWhatItRead)
{
    struct Case {
        const char* name;
        BYTE secondSeed;  // disk 2's contents
        bool asks;
    };
    const Case cases[] = {
        {"the same bytes again", 1, true},
        {"another disk", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pm::clearMessageBoxLog();
        TestDriveFaults noChangeLine;
        noChangeLine.changeLine = ChangeLine::Missing;
        source->setFaults(noChangeLine);
        source->fill(Pattern(1474560, 1));
        target->insertMedium(MediumOf("1.44M"));
        useEntry(2, 1);
        std::vector<std::string> texts;
        const ULONG result = runDialog([&](User& user, HWND dialog) {
            step(user, dialog, "~Write");
            step(user, dialog, "~Read");
            source->fill(Pattern(1474560, c.secondSeed));
            if (c.asks) {
                texts.push_back(pressAndAnswer(user, dialog, MBID_ANOTHER_DISK).text);
                waitForPrompt(user, dialog, "~Write");
            } else {
                step(user, dialog, "~Write");
            }
            step(user, dialog, "~OK");
            endWithOk(user, dialog);
        });
        EXPECT_EQ(result, DID_OK);
        EXPECT_EQ(texts, c.asks ? std::vector<std::string>{kJustRead} : std::vector<std::string>{});
    }
}
