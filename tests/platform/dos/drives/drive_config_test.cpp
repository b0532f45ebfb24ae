// The drive configuration file, its problems, and the drives there are
// without one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_config.h"
#include "platform/dos/drives/drive_table.h"
#include "tests/support/latin1_locale.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

using namespace dos::drives;

// Feeds drives.conf text to ParseDriveConfiguration and checks the two lists it returns: the
// drives that were accepted and the problems that were found. MakeDrive turns one accepted setting
// into a Drive, and reloadDriveTable or InstallDriveConfiguration puts a set of them into the
// drive table. That table is shared by the whole process, and the Dos calls, driveOf and
// SetDriveImage all look letters up in it. A test that fills it therefore ends with
// SetDriveTable({}), so that the next test does not meet its drives. The defaults used when there
// is no usable file are checked in the same way.
TEST(DriveConfig, EachSectionMapsALetterToADeviceAnImageOrAFolder)
{
    const char* text =
        "# the drives\n"
        "[A]\n"
        "floppy = /dev/fd0\n"
        "[b:]\n"
        "  usb=/dev/sdb  \n"
        "[C]\n"
        "image = ~/floppies/original.img\n"
        "; a folder of copies\n"
        "[D]\n"
        "folder = copies\n"
        "capacity = 720K\n";
    // The third argument is the folder that relative paths start from, the fourth the home that a
    // tilde stands for. So "copies" becomes /etc/brinekeg/copies, and "~/floppies/original.img"
    // becomes /home/jim/floppies/original.img.
    DriveConfiguration config = ParseDriveConfiguration(text, "drives.conf", "/etc/brinekeg", "/home/jim");
    // front() on an empty list would be undefined, but the text after << is evaluated only when
    // the check fails, and then there is a problem to show.
    EXPECT_TRUE(config.problems.empty()) << config.problems.front().text;
    ASSERT_EQ(config.drives.size(), 4u);
    struct Expected {
        char letter;
        DriveKind kind;
        const char* path;
    };
    // The heading [b:] must come out as a plain capital B, and the blanks around the usb line must
    // not end up in the path.
    const Expected expected[] = {
        {'A', DriveKind::Floppy, "/dev/fd0"},
        {'B', DriveKind::UsbFloppy, "/dev/sdb"},
        {'C', DriveKind::ImageFile, "/home/jim/floppies/original.img"},
        {'D', DriveKind::Folder, "/etc/brinekeg/copies"},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(config.drives[i].letter, expected[i].letter);
        EXPECT_EQ(config.drives[i].kind, expected[i].kind);
        EXPECT_EQ(config.drives[i].path, expected[i].path);
    }
    // capacity is a pointer to a format and may be null, so it is checked before it is followed. 9
    // sectors per track is what tells 720K from 1.44M, which has 18.
    ASSERT_NE(config.drives[3].capacity, nullptr);
    EXPECT_EQ(config.drives[3].capacity->sectorsPerTrack, 9);
}

TEST(DriveConfig, ASectionWithAProblemIsLeftOutAndTheProblemNamesItsLine)
{
    struct Case {
        const char* text;
        const char* problem;  // the start of the one problem reported
    };
    const Case cases[] = {
        {"[A]\nfloppy = /dev/fd0\nimage = /a.img\n", "drives.conf:3: a drive is one thing"},
        {"[A]\ndisk = /a.img\n", "drives.conf:2: unknown key \"disk\""},
        {"[A]\nimage = /a.img\ncapacity = 1.4M\n", "drives.conf:3: capacity \"1.4M\""},
        {"[A]\nimage = /a.img\ncapacity = 720K\n", "drives.conf:1: [A] only a folder drive"},
        {"[AB]\nimage = /a.img\n", "drives.conf:1: a section names one drive letter"},
        {"[A]\n", "drives.conf:1: [A] names no drive"},
        {"image = /a.img\n", "drives.conf:1: \"image\" comes before"},
        {"[A]\nimage\n", "drives.conf:2: expected"},
        {"[A]\nimage = /a.img\n[A]\nimage = /b.img\n", "drives.conf:3: [A] the letter is configured twice"},
        {"[A]\nimage = /a.img\nverify = sometimes\n",
         "drives.conf:3: verify is yes or no, not \"sometimes\""},
        {"[A]\nimage = /a.img\nverify =\n", "drives.conf:3: verify is yes or no"},
        {"[A]\nimage = /a.img\nretries = many\n", "drives.conf:3: retries is a number from 0 to 99"},
        {"[A]\nimage = /a.img\nretries = 100\n", "drives.conf:3: retries is a number from 0 to 99"},
        {"[A]\nimage = /a.img\nretries = -1\n", "drives.conf:3: retries is a number"},
        {"[A]\nimage = /a.img\nretries =\n", "drives.conf:3: retries is a number"},
        {"[A]\nimage = /a.img\nrescue = maybe\n", "drives.conf:3: rescue is yes or no, not \"maybe\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case ends in a newline, so the [Z] heading starts a line of its own and the parser
        // has to pick up again after the fault.
        DriveConfiguration config = ParseDriveConfiguration(
            std::string(c.text) + "[Z]\nimage = /z.img\n", "drives.conf", "/", "/home/jim");
        ASSERT_FALSE(config.problems.empty());
        // rfind with position 0 can match only at the start, which makes this a prefix test. Only
        // the first problem is compared; what follows it is not fixed here.
        EXPECT_EQ(config.problems.front().text.rfind(c.problem, 0), 0u) << config.problems.front().text;
        // The good section after it still counts.
        ASSERT_FALSE(config.drives.empty());
        // The last drive is looked at and not the number of drives, so the duplicate case does not
        // settle here whether the first [A] is kept.
        EXPECT_EQ(config.drives.back().letter, 'Z');
    }
}

TEST(DriveConfig, VerifyIsPerDriveAndOffUnlessSet)
{
    // Keys and values are read without regard to case: "Verify = No" and "verify = YES" both
    // count. B and E have no verify line and must come out as off.
    const char* text =
        "[A]\nfloppy = /dev/fd0\nverify = yes\n"
        "[B]\nusb = /dev/sdb\n"
        "[C]\nimage = /c.img\nVerify = No\n"
        "[D]\nfolder = /d\nverify = YES\ncapacity = 720K\n"
        "[E]\nfolder = /e\n";
    DriveConfiguration config = ParseDriveConfiguration(text, "drives.conf", "/", "/home/jim");
    EXPECT_TRUE(config.problems.empty()) << config.problems.front().text;
    ASSERT_EQ(config.drives.size(), 5u);
    const bool expected[] = {true, false, false, true, false};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(config.drives[i].letter);
        EXPECT_EQ(config.drives[i].verify, expected[i]);
        // The same value is asked of the drive built from the setting, so a flag that is parsed
        // but not handed on by MakeDrive fails here.
        EXPECT_EQ(MakeDrive(config.drives[i])->verifiesWrites(), expected[i]);
    }
}

TEST(DriveConfig, RetriesAndRescueArePerDriveWithTheirDefaults)
{
    // 0 and 99 are the ends of the range that is accepted. A 0 must stay 0 and not be taken for a
    // missing key, which gives DefaultReadRetries as for B.
    const char* text = "[A]\nfloppy = /dev/fd0\nretries = 5\nrescue = yes\n"
                       "[B]\nimage = /b.img\n"
                       "[C]\nfolder = /c\nRetries = 0\nRESCUE = No\n"
                       "[D]\nusb = /dev/sdb\nretries = 99\n";
    DriveConfiguration config = ParseDriveConfiguration(text, "drives.conf", "/", "/home/jim");
    EXPECT_TRUE(config.problems.empty()) << config.problems.front().text;
    ASSERT_EQ(config.drives.size(), 4u);
    struct Expected {
        int retries;
        bool rescue;
    };
    const Expected expected[] = {{5, true}, {DefaultReadRetries, false}, {0, false}, {99, false}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(config.drives[i].letter);
        EXPECT_EQ(config.drives[i].retries, expected[i].retries);
        EXPECT_EQ(config.drives[i].rescue, expected[i].rescue);
        std::unique_ptr<Drive> drive = MakeDrive(config.drives[i]);
        EXPECT_EQ(drive->readRetries(), expected[i].retries);
        EXPECT_EQ(drive->rescuesReads(), expected[i].rescue);
    }
    // Fixes the number itself. The rows above use the constant and would follow it if it were
    // changed.
    EXPECT_EQ(DefaultReadRetries, 3);
}

TEST(DriveConfig, TheProgramAsksADriveLetterWhetherItVerifiesAndWhatItIs)
{
    testing_support::ScratchHome home;
    // The scratch home must exist and hold the file before the table is reloaded, since reloading
    // is what reads it.
    home.write("config/brinekeg/drives.conf",
               "[A]\nimage = " + home.file("a.img") +
                   "\nverify = yes\nretries = 7\nrescue = yes\n[B]\nfolder = ~/b\n");
    reloadDriveTable();
    // The same record is used for both letters. A leaves true, 7 and true in it, so the false, 3
    // and false expected for B also show that the call overwrites these fields.
    DRIVEINFO info{};
    ASSERT_EQ(DosQueryDriveInfo('A', &info), NO_ERROR);
    EXPECT_TRUE(info.verifyWrites);
    EXPECT_EQ(info.readRetries, 7u);
    EXPECT_TRUE(info.rescueReads);
    EXPECT_EQ(std::string(info.description), "image " + home.file("a.img"));
    ASSERT_EQ(DosQueryDriveInfo('B', &info), NO_ERROR);
    EXPECT_FALSE(info.verifyWrites);
    EXPECT_EQ(info.readRetries, 3u);
    EXPECT_FALSE(info.rescueReads);
    EXPECT_EQ(std::string(info.description).rfind("folder ", 0), 0u) << info.description;
    // C has no section, so the letter is not in the table and is refused as an invalid drive.
    EXPECT_EQ(DosQueryDriveInfo('C', &info), ERROR_INVALID_DRIVE);
    SetDriveTable({});
}

TEST(DriveConfig, WithoutAFileTheMachinesFloppiesElseTwoFolderDrives)
{
    // Builds the question "is this device there?" from a list of paths, so that the result does
    // not hang on the floppies of the machine running the test. The list is captured by value
    // because the parameter is gone once the outer lambda returns.
    auto devices = [](std::vector<std::string> present) {
        return [present](const std::string& path) {
            return std::find(present.begin(), present.end(), path) != present.end();
        };
    };
    DriveConfiguration both = DefaultDriveConfiguration(devices({"/dev/fd0", "/dev/fd1"}), "/data");
    ASSERT_EQ(both.drives.size(), 2u);
    EXPECT_EQ(both.drives[1].letter, 'B');
    EXPECT_EQ(both.drives[1].kind, DriveKind::Floppy);
    EXPECT_EQ(both.drives[1].path, "/dev/fd1");

    // A single floppy gives a single drive. B is not filled up with a folder; the folders come
    // only when no floppy is found.
    DriveConfiguration one = DefaultDriveConfiguration(devices({"/dev/fd0"}), "/data");
    ASSERT_EQ(one.drives.size(), 1u);
    EXPECT_EQ(one.drives[0].path, "/dev/fd0");

    DriveConfiguration none = DefaultDriveConfiguration(devices({}), "/data");
    ASSERT_EQ(none.drives.size(), 2u);
    EXPECT_EQ(none.drives[0].kind, DriveKind::Folder);
    EXPECT_EQ(none.drives[0].path, "/data/A");
    EXPECT_EQ(none.drives[1].path, "/data/B");
    // This differs from a folder section written in the file, where verify is off unless it is
    // set.
    EXPECT_TRUE(none.drives[0].verify && none.drives[1].verify) << "the stand-in folders verify";
    EXPECT_FALSE(both.drives[0].verify) << "a floppy verifies only when set";
}

TEST(DriveConfig, TheProgramCountsAndOpensTheDrivesOfTheUsersFile)
{
    testing_support::ScratchHome home;
    // Three ways to name a place: a.img is relative to the folder of drives.conf, b.img has its
    // full path but is not created, and ~/x starts from the home.
    home.write("config/brinekeg/drives.conf", "[A]\nimage = a.img\n[B]\nimage = " + home.file("b.img") + "\n[C]\nfolder = ~/x\n");
    EXPECT_EQ(DriveConfigurationPath(), home.file("config/brinekeg/drives.conf"));
    // 737280 bytes are 1440 sectors of 512, the size of a 720K disk.
    home.write("config/brinekeg/a.img", std::string(737280, '\0'));
    reloadDriveTable();
    BYTE count = 0;
    DosDevConfig(&count, DEVINFO_FLOPPY);
    // Each configured letter counts as a floppy drive, including B, whose image is missing, and C,
    // which is a folder.
    EXPECT_EQ(count, 3);
    HFILE handle = 0;
    ULONG action = 0;
    // OPEN_FLAGS_DASD opens the drive as a whole and not a file on it, which is why the name is
    // just "A:". The sharing mode keeps others out while it is open.
    const ULONG mode = OPEN_FLAGS_DASD | OPEN_SHARE_DENYREADWRITE | OPEN_ACCESS_READWRITE;
    EXPECT_EQ(DosOpen("A:", &handle, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS, mode, nullptr),
              NO_ERROR);  // relative to the configuration's folder
    // Only this open succeeds. The two below are expected to fail and leave no handle to close.
    DosClose(handle);
    EXPECT_EQ(DosOpen("B:", &handle, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS, mode, nullptr),
              ERROR_NOT_READY);  // no such file: an empty drive
    // A letter without a section is an invalid drive, unlike B, which exists but has nothing in
    // it. Callers can tell the two apart by the error.
    EXPECT_EQ(DosOpen("D:", &handle, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS, mode, nullptr),
              ERROR_INVALID_DRIVE);
    SetDriveTable({});
}

// Drive letters are A to Z of ASCII under every locale: in ISO-8859-1, é and ÿ
// are letters to the C library, but never drives.
TEST(DriveConfig, OnlyTheAsciiLettersAreDriveLettersWhateverTheLocale)
{
    testing_support::Latin1Locale latin1;
    // If the locale could not be set, the bytes above 127 would not be letters to the C library
    // and the first rows would prove nothing, so the test fails here.
    ASSERT_TRUE(latin1.active()) << latin1.why();
    struct Row {
        const char* name;
        const char* section;
        std::optional<char> letter;
    };
    // In ISO-8859-1 these bytes are é, ÿ and É. 0xFF is also -1 in a signed char, the usual value
    // of EOF, and ÿ has no capital in that character set. Each hex escape ends at the bracket or
    // colon after it, as neither is a hex digit.
    const Row rows[] = {
        {"e acute", "[\xE9]", std::nullopt},
        {"y diaeresis", "[\xFF]", std::nullopt},
        {"capital E acute with a colon", "[\xC9:]", std::nullopt},
        {"a lower-case ASCII letter", "[c]", 'C'},
        {"Z", "[Z:]", 'Z'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DriveConfiguration config = ParseDriveConfiguration(std::string(row.section) + "\nimage = /a.img\n",
                                                            "drives.conf", "/", "/home/jim");
        if (row.letter) {
            EXPECT_TRUE(config.problems.empty()) << config.problems.front().text;
            ASSERT_EQ(config.drives.size(), 1u);
            EXPECT_EQ(config.drives[0].letter, *row.letter);
        } else {
            EXPECT_TRUE(config.drives.empty());
            ASSERT_EQ(config.problems.size(), 1u);  // the heading's, not one for each line under it
            EXPECT_NE(config.problems.front().text.find("one drive letter"), std::string::npos) << config.problems.front().text;
        }
    }
}

// Something in place of the file that is not a file is never opened for long
// or waited on: the program starts with the default drives and says why.
TEST(DriveConfig, APipeOrAFolderInPlaceOfTheFileGivesTheDefaultDrivesAndSaysSo)
{
    // Opening a pipe for reading waits until someone opens it for writing, and here nobody does.
    // The watchdog sets a limit of 30 seconds on such a wait.
    testing_support::Watchdog watchdog{std::chrono::seconds(30), "reading the drive configuration"};
    testing_support::ScratchHome home;
    struct Row {
        const char* name;
        void (*make)(const std::string& path);
    };
    // An ASSERT inside a lambda leaves only the lambda. If mkfifo fails, the test is marked as
    // failed but the row still runs on.
    const Row rows[] = {
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
    const std::string path = home.file("config/brinekeg/drives.conf");
    std::filesystem::create_directories(home.file("config/brinekeg"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears what the row before put there, since neither mkfifo nor create_directory replaces
        // a pipe that exists. In the first row there is nothing to remove, which is no error.
        std::filesystem::remove_all(path);
        row.make(path);
        DriveConfiguration config = LoadDriveConfiguration();
        ASSERT_EQ(config.problems.size(), 1u);
        EXPECT_EQ(config.problems[0].text, path + ": is not a regular file; the default drives are used");
        EXPECT_FALSE(config.drives.empty());
        // The letter is all that is checked, because the kind of the default drives depends on
        // whether floppies are found.
        EXPECT_EQ(config.drives[0].letter, 'A');
    }
}

TEST(DriveConfig, NewDrivesPutInPlaceKeepTheBackEndsOfTheLettersThatStayAndAnImageCanStandInForAWhile)
{
    const DriveConfiguration first =
        ParseDriveConfiguration("[A]\nfolder = /f\n[B]\nimage = /b.img\n", "drives.conf", "/", "/home/jim");
    InstallDriveConfiguration(first);
    // Holding these pointers keeps the old drives alive. Without that, a new drive could be given
    // the address of a freed one and the comparisons below would mean nothing.
    const std::shared_ptr<Drive> folderBefore = driveOf('A');
    const std::shared_ptr<Drive> imageBefore = driveOf('B');
    const DriveConfiguration second =
        ParseDriveConfiguration("[A]\nfolder = /f\n[B]\nimage = /c.img\n", "drives.conf", "/", "/home/jim");
    InstallDriveConfiguration(second);
    // Compares the objects, not their settings: A is /f in both configurations, so its back end
    // must be carried over and not built again.
    EXPECT_EQ(driveOf('A'), folderBefore) << "the same setting: the same drive";
    EXPECT_NE(driveOf('B'), imageBefore);
    EXPECT_EQ(driveOf('B')->describe(), "image /c.img");

    EXPECT_EQ(SetDriveImage('B', "/picked.img"), NO_ERROR);
    EXPECT_EQ(driveOf('B')->describe(), "image /picked.img");
    EXPECT_EQ(SetDriveImage('B', ""), NO_ERROR);
    EXPECT_EQ(driveOf('B')->describe(), "image /c.img");
    EXPECT_EQ(SetDriveImage('A', "/picked.img"), ERROR_INVALID_DRIVE) << "a folder drive takes no image";
    // A letter that is not configured gets the same error as a folder drive.
    EXPECT_EQ(SetDriveImage('Q', "/picked.img"), ERROR_INVALID_DRIVE);
    SetDriveTable({});
}
