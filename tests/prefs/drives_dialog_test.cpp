// Settings > Drives as its user works it, with the keyboard: letters set to
// an image picked with the chooser and to a folder, drives.conf written with
// the user's own lines kept, the drives in use at once, a file with mistakes
// written only when the user says so, and the box at start-up that names
// those mistakes.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos/devices.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/pm/desktop_folder.h"
#include "platform/pm/help/help_log.h"
#include "platform/pm/pm.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"
#include "tests/support/program/catalogue_session.h"
#include "tests/support/program/program_run.h"

using namespace testing_support;
using automation::User;

namespace {

// Works the dialog inside a running program and checks the text of drives.conf, the drives as
// DosQueryDriveInfo describes them, and what dialogs and message boxes say. A test that needs its
// own drives.conf first puts the file in that state, then calls reloadDriveTable() so that the
// table matches it, and then starts the program. The steps copy what they see into locals for
// checks after the run. The helpers wait until the dialog shows the result of their keys, because
// the next key depends on it.
const std::string kOneType = catalogue({{diskTypeLine("Floppy", "AB")}, {"Admiral"}, {"Game"}, "10"}, {});

// The kinds in the Kind box's order.
constexpr int kNone = 0;
// Both the number of Down presses that chooseKind() makes from the top of the box and the
// zero-based selection it then waits for, so an image is three presses and selection 3.
constexpr int kImage = 3;
constexpr int kFolder = 4;

std::string describe(char letter)
{
    DRIVEINFO info{};
    // Goes to the system call and not to the dialog, so it tells whether a change is really in
    // use.
    return DosQueryDriveInfo(letter, &info) == NO_ERROR ? info.description : "no drive";
}

std::string textOf(HWND dialog, USHORT id)
{
    return User::textOf(WinWindowFromID(dialog, id));
}

class DrivesDialog : public CatalogueSession {
protected:
    // Built from home, which is inherited and so constructed before this member.
    const std::string conf = home.file("config/brinekeg/drives.conf");

    HWND openDrives(User& user, HWND frame) { return openDialog(user, frame, IDM_DRIVES, DLG_DRIVES); }

    // A run whose start-up ends in the drives' box: message 13 answered,
    // then `steps` from that box on, and Alt+X.
    void runFromDriveProblems(const std::function<void(User&, HWND)>& steps)
    {
        runProgram({}, [&](User& user) {
            user.answerMessageBox(MBID_OK);  // no help library
            HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
            ASSERT_NE(frame, 0u);
            steps(user, frame);
            // Keys go to the window with the focus, so the steps must have closed their dialog by
            // now, or Alt+X would not reach the frame.
            user.waitForFocusIn(frame);
            user.typeCharacter('x', KC_ALT);
        });
    }

    // Tab (or Shift+Tab) until the control has the focus, one key at a time.
    static void tabTo(User& user, HWND dialog, USHORT id, USHORT modifiers = 0)
    {
        HWND target = WinWindowFromID(dialog, id);
        // Sends nothing when the control already has the focus. The limit of 20 makes a control
        // that Tab cannot reach end in the failed check below and not in an endless loop.
        for (int i = 0; i < 20 && WinQueryFocus(HWND_DESKTOP) != target; ++i) {
            const HWND before = WinQueryFocus(HWND_DESKTOP);
            user.pressKey(VK_TAB, modifiers);
            // Without this wait the loop could look at the old focus, send one Tab too many and
            // step past the target.
            user.waitFor([&] { return WinQueryFocus(HWND_DESKTOP) != before; });
        }
        // ASSERT leaves just this helper: the failure is recorded, but the caller still sends its
        // next keys.
        ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), target) << "control " << id;
    }
    // Tab to the Kind box, and down to the kind.
    static void chooseKind(User& user, HWND dialog, int kind)
    {
        tabTo(user, dialog, DRIVES_KIND);
        // Home makes the start known whatever kind the letter had, so counting Downs is enough;
        // kNone is 0 and sends none.
        user.pressKey(VK_HOME);
        for (int i = 0; i < kind; ++i)
            user.pressKey(VK_DOWN);
        user.waitFor([&] { return selectionOf(dialog, DRIVES_KIND) == kind; });
    }
    // Tab to the path, and type it in place of what is there.
    static void typePath(User& user, HWND dialog, const std::string& path)
    {
        tabTo(user, dialog, DRIVES_PATH);
        user.pressKey(VK_END);
        // Backspace removes what stands before the cursor, hence End first. The length is read
        // once, before the first Backspace, as the field may still be handling keys while the loop
        // runs. It is in bytes, one key for each, which fits paths of one-byte characters.
        for (std::size_t i = textOf(dialog, DRIVES_PATH).size(); i > 0; --i)
            user.pressKey(VK_BACKSPACE);
        user.typeText(path);
        user.waitFor([&] { return textOf(dialog, DRIVES_PATH) == path; });
    }
    // Back to the letter list and down a row.
    static void nextLetter(User& user, HWND dialog, SHORT row)
    {
        // row is the position expected after one Down, counted from 0, and not a distance: from A:
        // to B: it is 1. The list must stand on the row before it.
        tabTo(user, dialog, DRIVES_LIST, KC_SHIFT);
        user.pressKey(VK_DOWN);
        user.waitFor([&] { return selectionOf(dialog, DRIVES_LIST) == row; });
    }
};

}  // namespace

TEST_F(DrivesDialog, WithoutAFileAnImagePickedWithBrowseAndAFolderTakeEffectAtOnce)
{
    std::filesystem::remove(conf);
    // Has to follow the removal, or the table could still hold the drives of the file that was
    // there.
    dos::drives::reloadDriveTable();
    home.write("PIRATE.DAT", kOneType);
    // 80 tracks * 2 sides * 18 sectors * 512 bytes = 1474560, the size of a 1.44 MB floppy image.
    home.write("disks/game-1.img", std::string(1474560, '\xF6'));
    std::vector<std::string> rowsAtOpening;
    automation::FileDialogLook chooser;
    std::string afterBrowse, wordsOfB;
    run([&](User& user, HWND frame) {
        HWND dialog = openDrives(user, frame);
        ASSERT_NE(dialog, 0u);
        rowsAtOpening = itemsOf(dialog, DRIVES_LIST);
        chooseKind(user, dialog, kImage);
        pressMnemonic(user, 'b');  // Browse...
        HWND files = user.waitForTopLevel(PM_FILEDIALOG_ID);
        ASSERT_NE(files, 0u);
        User::fileDialogLook(files, &chooser);
        user.chooseFile(files, home.file("disks/game-1.img"));
        user.waitFor([&] { return textOf(dialog, DRIVES_PATH).ends_with("game-1.img"); });
        afterBrowse = textOf(dialog, DRIVES_PATH);
        nextLetter(user, dialog, 1);
        chooseKind(user, dialog, kFolder);
        typePath(user, dialog, home.file("copies"));
        // The words are waited for by their content: read at once, they could still be about a
        // half-typed path.
        user.waitFor([&] { return textOf(dialog, DRIVES_WORDS).find("copies, made with the first copy") !=
                                  std::string::npos; });
        wordsOfB = textOf(dialog, DRIVES_WORDS);
        user.pressKey(VK_ENTER);  // OK
        EXPECT_TRUE(closed(user, dialog));
    });
    ASSERT_EQ(rowsAtOpening.size(), 2u) << "the stand-in folders, without a file";
    // rfind with position 0 can match at the very start alone, so this tests how the row begins.
    EXPECT_EQ(rowsAtOpening[0].rfind("A:  Folder of images  ", 0), 0u) << rowsAtOpening[0];
    EXPECT_EQ(chooser.kind, PmFileDialogKind::OpenFile);
    EXPECT_EQ(afterBrowse, home.file("disks/game-1.img"));
    EXPECT_NE(wordsOfB.find("B: is the folder"), std::string::npos) << wordsOfB;
    ASSERT_TRUE(std::filesystem::exists(conf));
    const std::string written = home.read("config/brinekeg/drives.conf");
    // Header and key are sought as one string, so the image has to stand directly under [A] and
    // not in another section.
    EXPECT_NE(written.find("[A]\nimage = " + home.file("disks/game-1.img") + "\n"), std::string::npos) << written;
    EXPECT_NE(written.find("[B]\nfolder = " + home.file("copies") + "\n"), std::string::npos) << written;
    // In use without a restart.
    EXPECT_EQ(describe('A'), "image " + home.file("disks/game-1.img"));
    EXPECT_EQ(describe('B').rfind("folder " + home.file("copies"), 0), 0u) << describe('B');
    EXPECT_EQ(floppyCount, 2);
}

TEST_F(DrivesDialog, AHandWrittenFileKeepsItsCommentsAndAnAddedLetterCountsAtOnce)
{
    // The # after A.img belongs to the path, so the saved text must keep that line whole, along
    // with the comment lines and the blank one.
    const std::string handWritten =
        "# my drives\n"
        "[A]\n"
        "image = A.img   # not a comment: part of the path\n"
        "\n"
        "; the copies\n"
        "[B]\n"
        "image = " + home.file("b.img") + "\n";
    home.write("config/brinekeg/drives.conf", handWritten);
    dos::drives::reloadDriveTable();
    home.write("PIRATE.DAT", kOneType);
    BYTE countInDiskTypes = 0;
    LONG offeredInDiskTypes = -1;
    run([&](User& user, HWND frame) {
        HWND dialog = openDrives(user, frame);
        pressMnemonic(user, 'a');  // Add Letter: C:
        user.waitFor([&] { return itemsOf(dialog, DRIVES_LIST).size() == 3; });
        chooseKind(user, dialog, kImage);
        typePath(user, dialog, home.file("c.img"));
        user.pressKey(VK_ENTER);
        EXPECT_TRUE(closed(user, dialog));
        HWND types = openDialog(user, frame, IDM_DISKTYPES, DLG_DISK_TYPES);
        countInDiskTypes = floppyCount;
        offeredInDiskTypes = spinUpperLimitOf(types, DTYPE_SOURCE);
        user.pressKey(VK_ESC);
        closed(user, types);
    });
    // The old text must come back byte for byte in front, with the new section set off by a blank
    // line and followed by another.
    EXPECT_EQ(home.read("config/brinekeg/drives.conf"), handWritten + "\n[C]\nimage = " + home.file("c.img") + "\n\n");
    EXPECT_EQ(countInDiskTypes, 3);
    EXPECT_EQ(offeredInDiskTypes, 3) << "\"-\", A, B and C";
}

TEST_F(DrivesDialog, AFileWithMistakesIsWrittenOnlyWhenTheUserSaysSo)
{
    const std::string withMistakes = "[A]\nimage = a.img\n[B]\nimgae = b.img\n";
    home.write("config/brinekeg/drives.conf", withMistakes);
    dos::drives::reloadDriveTable();
    home.write("PIRATE.DAT", kOneType);
    std::string wordsOfB, question, afterNo;
    bool stillOpenAfterNo = false;
    runFromDriveProblems([&](User& user, HWND frame) {
        user.waitForMessageBox();
        user.answerMessageBox(MBID_NO);  // the start-up box: not now
        HWND dialog = openDrives(user, frame);
        user.pressKey(VK_DOWN);
        user.waitFor([&] { return selectionOf(dialog, DRIVES_LIST) == 1; });
        wordsOfB = textOf(dialog, DRIVES_WORDS);
        chooseKind(user, dialog, kImage);
        typePath(user, dialog, home.file("b.img"));
        user.pressKey(VK_ENTER);
        pm::MessageBoxRecord box = user.waitForMessageBox();
        question = box.text;
        user.answerMessageBox(MBID_NO);
        // Read now, because the file is written later in this same run and a look afterwards would
        // prove nothing about No.
        afterNo = home.read("config/brinekeg/drives.conf");
        stillOpenAfterNo = WinIsWindow(0, dialog) != FALSE;
        // No leaves the dialog open with the path still typed, so Enter alone asks the question a
        // second time.
        user.pressKey(VK_ENTER);
        user.waitForMessageBox();
        user.answerMessageBox(MBID_YES);
        EXPECT_TRUE(closed(user, dialog));
    });
    EXPECT_NE(wordsOfB.find("No drive stands behind B:"), std::string::npos) << wordsOfB;
    EXPECT_NE(wordsOfB.find("In drives.conf line 4: unknown key \"imgae\""), std::string::npos) << wordsOfB;
    EXPECT_NE(question.find("line 4: unknown key \"imgae\""), std::string::npos) << question;
    EXPECT_EQ(afterNo, withMistakes);
    EXPECT_TRUE(stillOpenAfterNo);
    // The new image line takes the place of the misspelt one; were that line kept, the file would
    // still hold its mistake.
    EXPECT_EQ(home.read("config/brinekeg/drives.conf"), "[A]\nimage = a.img\n[B]\nimage = " + home.file("b.img") + "\n");
}

TEST_F(DrivesDialog, TheStartUpBoxNamesEachMistakeWithItsLineAndOpensTheDialog)
{
    home.write("config/brinekeg/drives.conf",
               "[A]\nimage = a.img\nverify = perhaps\n[B]\nfolder = b\n[C]\nimgae = c.img\n[D]\nimage = d.img\n"
               "capacity = 720K\n");
    dos::drives::reloadDriveTable();
    home.write("PIRATE.DAT", kOneType);
    pm::MessageBoxRecord box;
    bool drivesOpened = false;
    runFromDriveProblems([&](User& user, HWND) {
        box = user.waitForMessageBox();
        user.answerMessageBox(MBID_YES);
        HWND dialog = user.waitForTopLevel(DLG_DRIVES);
        drivesOpened = dialog != 0;
        user.waitForFocusIn(dialog);
        user.pressKey(VK_ESC);
        closed(user, dialog);
    });
    // Each mistake once, with what it cost; "[A] left out" after it says nothing new.
    EXPECT_EQ(box.text,
              "Yer drives.conf has mistakes, so some drives are not there:\n\n"
              "line 3: verify is yes or no, not \"perhaps\", so A: is left out\n"
              "line 7: unknown key \"imgae\" (floppy, usb, image, folder, capacity, verify, retries, rescue), "
              "so C: is left out\n"
              "line 8: [D] only a folder drive takes a capacity\n"
              "drive B: follows a gap; drives are offered from A: on, up to the first gap\n\n"
              "Open Settings > Drives to mend them?");
    // MB_YESNO is 4 and MB_OKCANCEL 1, so a box with Yes and No leaves 4 here, while one with
    // Cancel as well would leave 5 and fail.
    EXPECT_EQ(box.style & (MB_YESNO | MB_OKCANCEL), MB_YESNO);
    EXPECT_TRUE(drivesOpened);
}

TEST_F(DrivesDialog, DiskTypesSayWhatStandsBehindTheDrivesShown)
{
    // No drives.conf is written here, so the words describe the two images that the fixture's own
    // set-up provides.
    home.write("PIRATE.DAT", kOneType);
    std::string words;
    run([&](User& user, HWND frame) {
        HWND types = openDialog(user, frame, IDM_DISKTYPES, DLG_DISK_TYPES);
        user.waitFor([&] { return !textOf(types, DTYPE_DRIVE_WORDS).empty(); });
        words = textOf(types, DTYPE_DRIVE_WORDS);
        user.pressKey(VK_ESC);
        closed(user, types);
    });
    EXPECT_EQ(words, "Source A: image " + home.file("config/brinekeg/A.img") + "\nTarget B: image " +
                         home.file("config/brinekeg/B.img"));
}

TEST_F(DrivesDialog, OpenFolderShowsAFolderDrivesFolderAndCancelLeavesTheFileAlone)
{
    const std::string before = "[A]\nfolder = " + home.file("ship/hold") + "\n[B]\nimage = b.img\n";
    home.write("config/brinekeg/drives.conf", before);
    dos::drives::reloadDriveTable();
    home.write("PIRATE.DAT", kOneType);
    // The list may already hold folders opened by earlier tests, so the check goes by growth and
    // not by a fixed count.
    const std::size_t openedBefore = pm::foldersOpened().size();
    bool openFolderForImage = true;
    run([&](User& user, HWND frame) {
        HWND dialog = openDrives(user, frame);
        pressMnemonic(user, 'f');  // Open Folder, on A:
        user.waitFor([&] { return pm::foldersOpened().size() > openedBefore; });
        nextLetter(user, dialog, 1);
        openFolderForImage = isEnabled(dialog, DRIVES_OPEN_FOLDER);
        // Gives Cancel something to throw away: B: is set to no drive, and Esc must leave both the
        // file and the drive in use as they were.
        chooseKind(user, dialog, kNone);
        user.pressKey(VK_ESC);
        EXPECT_TRUE(closed(user, dialog));
    });
    const std::vector<std::string> opened = pm::foldersOpened();
    ASSERT_EQ(opened.size(), openedBefore + 1);
    EXPECT_EQ(opened.back(), home.file("ship/hold"));
    EXPECT_TRUE(std::filesystem::is_directory(home.file("ship/hold"))) << "made, as its first copy would";
    EXPECT_FALSE(openFolderForImage);
    EXPECT_EQ(home.read("config/brinekeg/drives.conf"), before);
    // The file says just b.img; a relative path is taken from the folder that holds drives.conf.
    EXPECT_EQ(describe('B'), "image " + home.file("config/brinekeg/b.img")) << "Cancel changed no drive";
}

TEST_F(DrivesDialog, F1AndTheHelpButtonShowThePanelOfTheControlWithTheFocus)
{
    useHelpLibrary(BRINEKEG_HELP_DIR);
    home.write("PIRATE.DAT", kOneType);
    // The waits below count entries up to 3, so one left by an earlier test would end them too
    // soon.
    pm::clearHelpLog();
    std::vector<pm::HelpLogEntry> shown;
    run([&](User& user, HWND frame) {
        HWND dialog = openDrives(user, frame);
        user.click(WinWindowFromID(dialog, DRIVES_HELP));  // the list has the focus
        user.waitFor([] { return pm::helpLog().size() == 1; });
        // The wait above matters: with no help window open yet, Esc would go to the dialog and
        // cancel it.
        user.pressKey(VK_ESC);  // the help window
        tabTo(user, dialog, DRIVES_KIND);
        user.pressKey(VK_F1);
        user.waitFor([] { return pm::helpLog().size() == 2; });
        user.pressKey(VK_ESC);
        tabTo(user, dialog, DRIVES_PATH);
        user.pressKey(VK_F1);
        user.waitFor([] { return pm::helpLog().size() == 3; });
        shown = pm::helpLog();
        user.pressKey(VK_ESC);
        user.pressButton(dialog, DID_CANCEL);
        EXPECT_TRUE(closed(user, dialog));
    });
    ASSERT_EQ(shown.size(), 3u);
    const USHORT expected[] = {5801, 5804, 5805};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i].panel, expected[i]) << i;
        EXPECT_TRUE(shown[i].found) << i;
    }
}

TEST_F(DrivesDialog, SomethingInTheFilesPlaceThatIsNoFileIsNeverWrittenOver)
{
    std::filesystem::remove(conf);
    std::filesystem::create_directories(conf);  // a folder where the file goes
    dos::drives::reloadDriveTable();
    home.write("PIRATE.DAT", kOneType);
    std::string said;
    bool stillOpen = false;
    // A folder in the file's place counts as a problem at start-up, so this run opens with the
    // drives' box too.
    runFromDriveProblems([&](User& user, HWND frame) {
        user.waitForMessageBox();
        user.answerMessageBox(MBID_NO);  // the start-up box
        HWND dialog = openDrives(user, frame);
        chooseKind(user, dialog, kImage);
        typePath(user, dialog, home.file("a.img"));
        user.pressKey(VK_ENTER);
        said = user.waitForMessageBox().text;
        user.answerMessageBox(MBID_OK);
        stillOpen = WinIsWindow(0, dialog) != FALSE;
        user.pressKey(VK_ESC);
        closed(user, dialog);
    });
    EXPECT_EQ(said.rfind("drives.conf could not be written, so the drives stay as they were.", 0), 0u) << said;
    EXPECT_NE(said.find("is not a regular file"), std::string::npos) << said;
    EXPECT_TRUE(stillOpen);
    // Shows that the refused save did not remove the folder to make room for a file.
    EXPECT_TRUE(std::filesystem::is_directory(conf));
}
