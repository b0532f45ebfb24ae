// "Image..." at the copy dialog's prompt: on an image-file drive the user
// picks the image that stands for each disk, the pick lasts for that step,
// and a package of two disks is copied from two images; on a drive of
// another kind the button is not there.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalog/catalog_record.h"
#include "platform/dos/devices.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"
#include "tests/support/program/data_file_text.h"
#include "tests/support/program/program_run.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;
using automation::User;

namespace {

// Runs the program on drives set up by a written drives.conf and checks which files the bytes of a
// copy came from and went to. Each test prepares its images, calls configure() to load the drives,
// then hands pirate() the steps to take in the progress dialog; pirate() does everything before
// and after them. What the steps see is kept in variables of the test and compared after the
// program has ended. The image size is 80 cylinders x 2 heads x 18 sectors x 512 bytes = 1474560.
constexpr std::size_t kDisk = 1474560;

// Filling a disk with one character makes it recognisable: comparing a whole file with
// diskImage('1') or diskImage('2') tells which original it holds.
std::string diskImage(char fill)
{
    std::string bytes(kDisk, fill);
    bytes[0] = 'D';  // not a boot sector: the size says 1.44M
    return bytes;
}

// The number of disks decides how often the progress dialog asks for an original. The name and
// version given here come back in the file names on the folder drive.
std::string dataFile(int disks)
{
    return lines({"BRINEKEG", "%VERSION=1.10", "%DISKTYPES=1", "Floppy         AB", "%CLASSES=1", "Admiral",
                  "%SOFTWARETYPES=1", "Game", "%BLANKS=9", "%NUMENTRYS=1"}) +
           entryLines("Sea Chart", "1.0", "BBBBAA", disks, "INSTALL", "GO", "Arr");
}

HWND viewOf(HWND frame)
{
    return WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), ID_DETAILSVIEW);
}

class StepImage : public ::testing::Test {
protected:
    Watchdog watchdog{90s, "program run"};
    ScratchHome home;

    void SetUp() override { pm::clearMessageBoxLog(); }
    // The drive table is shared by the whole process, so it is emptied after each test. This
    // happens while the scratch home still exists, since members are destroyed only after
    // TearDown.
    void TearDown() override { dos::drives::SetDriveTable({}); }

    // The file has to be written before the reload that reads it, and both have to come before
    // pirate() starts the program.
    void configure(const std::string& conf)
    {
        home.write("config/brinekeg/drives.conf", conf);
        dos::drives::reloadDriveTable();
    }

    // Pirate on the one entry, one copy, and `steps` in the progress dialog.
    void pirate(int disks, const std::function<void(User&, HWND)>& steps)
    {
        home.write("PIRATE.DAT", dataFile(disks));
        runProgram({}, [&](User& user) {
            user.answerMessageBox(MBID_OK);  // no help library
            HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
            ASSERT_NE(frame, 0u);
            user.waitForFocusIn(frame);
            WinPostMsg(viewOf(frame), PMM_CNRSELECT, MPFROMLONG(0), 0);
            user.typeCharacter('p', KC_ALT);
            HWND setup = user.waitForTopLevel(DLG_COPY_SETUP);
            ASSERT_NE(setup, 0u);
            user.waitForFocusIn(setup);
            user.pressKey(VK_ENTER);
            HWND progress = user.waitForTopLevel(DLG_COPY_PROGRESS);
            ASSERT_NE(progress, 0u);
            // An ASSERT that fails in the steps returns from the steps alone. The lines below
            // still run and wait for the dialog to go, so the steps have to bring it to its end
            // themselves.
            steps(user, progress);
            user.waitFor([&] { return !WinIsWindow(0, progress); });
            // The box is answered only if one came, which a serial other than 0 shows. Answering
            // No leaves the count of blanks alone.
            if (user.waitForMessageBox().serial)  // deduct the blanks?
                user.answerMessageBox(MBID_NO);
            // Alt+X has to reach the main window, so the focus must be back there first.
            user.waitForFocusIn(frame);
            user.typeCharacter('x', KC_ALT);
        });
    }

    static bool awaitAction(User& user, HWND progress, const std::string& text)
    {
        const HWND action = WinWindowFromID(progress, DID_OK);
        return user.waitFor([&] { return WinIsWindowEnabled(action) && User::textOf(action) == text; });
    }
    static bool imageButtonShown(HWND progress)
    {
        return WinIsWindowVisible(WinWindowFromID(progress, PROGRESS_IMAGE)) != FALSE;
    }
    // The button follows the prompt's action a moment later, on the dialog's
    // own thread: shown by then, or not at all.
    static bool imageButtonShownSoon(User& user, HWND progress)
    {
        return user.waitFor([&] { return imageButtonShown(progress); });
    }
};

}  // namespace

// Drive A: is set to own.img, which the test never creates, so the bytes found in the copies can
// only have come from the picked images.
TEST_F(StepImage, TwoDisksAreCopiedFromTheTwoImagesPickedAtTheirPrompts)
{
    home.write("disks/sea-chart-1.img", diskImage('1'));
    home.write("disks/sea-chart-2.img", diskImage('2'));
    configure("[A]\nimage = " + home.file("own.img") + "\n[B]\nfolder = " + home.file("copies") + "\n");
    std::vector<bool> shownAtRead, shownAtWrite;
    std::vector<PmFileDialogKind> kinds;
    std::vector<std::string> pickedWhileReading;
    pirate(2, [&](User& user, HWND progress) {
        for (int disk = 1; disk <= 2; ++disk) {
            ASSERT_TRUE(awaitAction(user, progress, "~Read"));
            shownAtRead.push_back(imageButtonShownSoon(user, progress));
            user.typeCharacter('i', KC_ALT);  // Image...
            HWND files = user.waitForTopLevel(PM_FILEDIALOG_ID);
            ASSERT_NE(files, 0u);
            automation::FileDialogLook look;
            User::fileDialogLook(files, &look);
            // The kind is noted while the file dialog is open, since chooseFile below ends it.
            kinds.push_back(look.kind);
            user.chooseFile(files, home.file("disks/sea-chart-" + std::to_string(disk) + ".img"));
            user.waitFor([&] { return !WinIsWindow(0, files); });
            // The dialog takes the pick once the file dialog has gone.
            const std::string picked = "image " + home.file("disks/sea-chart-" + std::to_string(disk) + ".img");
            DRIVEINFO info{};
            // Read must not be pressed before drive A: reports the picked image, or the read could
            // still go to the drive's own one.
            user.waitFor([&] { return DosQueryDriveInfo('A', &info) == NO_ERROR && info.description == picked; });
            pickedWhileReading.push_back(info.description);
            user.typeCharacter('r', KC_ALT);  // Read: Image... has the focus now
            ASSERT_TRUE(awaitAction(user, progress, "~Write"));
            // Looked at once and without waiting: the button should be absent here, and a wait for
            // it would last until its time ran out.
            shownAtWrite.push_back(imageButtonShown(progress));
            user.typeCharacter('w', KC_ALT);
        }
        ASSERT_TRUE(awaitAction(user, progress, "~OK"));
        user.pressKey(VK_ENTER);
    });
    EXPECT_EQ(shownAtRead, (std::vector<bool>{true, true}));
    EXPECT_EQ(shownAtWrite, (std::vector<bool>{false, false})) << "B: is a folder drive";
    EXPECT_EQ(kinds, (std::vector<PmFileDialogKind>{PmFileDialogKind::OpenFile, PmFileDialogKind::OpenFile}));
    EXPECT_EQ(pickedWhileReading, (std::vector<std::string>{"image " + home.file("disks/sea-chart-1.img"),
                                                            "image " + home.file("disks/sea-chart-2.img")}));
    // The folder drive names each file after the entry, the disk and the copy. With different
    // fills, a swapped pick or the same image read twice would show in one of these two
    // comparisons.
    EXPECT_EQ(home.read("copies/Sea Chart 1.0 - disk 1 of 2 - copy 1.img"), diskImage('1'));
    EXPECT_EQ(home.read("copies/Sea Chart 1.0 - disk 2 of 2 - copy 1.img"), diskImage('2'));
    DRIVEINFO after{};
    // Asked before TearDown empties the table. Had the last pick stayed with the drive, the
    // description would name sea-chart-2.img.
    DosQueryDriveInfo('A', &after);
    EXPECT_EQ(std::string(after.description), "image " + home.file("own.img")) << "the pick lasted for its step";
}

// The drives change places: A: is the folder and B: the image file, so the button belongs to the
// write prompt and the pick names the copy's destination.
TEST_F(StepImage, ACopyGoesToTheImagePickedForItAndTheButtonIsOnlyForImageDrives)
{
    home.write("originals/disk.img", diskImage('7'));
    configure("[A]\nfolder = " + home.file("originals") + "\n[B]\nimage = " + home.file("target.img") + "\n");
    // Each variable starts with the opposite of what is expected, so a run that stops before
    // setting them fails the checks below.
    bool shownAtRead = true, shownAtWrite = false;
    PmFileDialogKind kind = PmFileDialogKind::OpenFile;
    pirate(1, [&](User& user, HWND progress) {
        ASSERT_TRUE(awaitAction(user, progress, "~Read"));
        shownAtRead = imageButtonShown(progress);
        user.pressKey(VK_ENTER);
        ASSERT_TRUE(awaitAction(user, progress, "~Write"));
        shownAtWrite = imageButtonShownSoon(user, progress);
        user.typeCharacter('i', KC_ALT);
        HWND files = user.waitForTopLevel(PM_FILEDIALOG_ID);
        ASSERT_NE(files, 0u);
        automation::FileDialogLook look;
        User::fileDialogLook(files, &look);
        kind = look.kind;
        // The picked file already exists at the size of a 1.44M disk, with zeros after its first
        // byte. Finding the fill of '7' in it later proves that the copy replaced them.
        home.write("picked.img", diskImage('\0'));
        user.chooseFile(files, home.file("picked.img"));
        user.waitFor([&] { return !WinIsWindow(0, files); });
        user.typeCharacter('w', KC_ALT);
        ASSERT_TRUE(awaitAction(user, progress, "~OK"));
        user.pressKey(VK_ENTER);
    });
    EXPECT_FALSE(shownAtRead) << "A: is a folder drive";
    EXPECT_TRUE(shownAtWrite);
    // A destination is asked for with a save dialog, where an original is asked for with an open
    // dialog.
    EXPECT_EQ(kind, PmFileDialogKind::SaveFile);
    EXPECT_EQ(home.read("picked.img"), diskImage('7'));
    // The configured image must not appear at all: the pick takes its place, and nothing is
    // written to both.
    EXPECT_FALSE(std::filesystem::exists(home.file("target.img")));
}
