// The catalogue as the user meets it: the default booty or an empty
// catalogue at the first start, the data file written on closing, entries in
// the view in the saved order, the sort dialog, the description pane and a
// save that fails.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "app/main_window.h"
#include "catalog/catalog_record.h"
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
std::string entry(const std::string& name, const std::string& version, const std::string& letters, int disks,
                  const std::string& comment)
{
    return entryLines(name, version, letters, disks, "INSTALL", "RUN", comment);
}

// Three disk types, three entries in no particular order.
std::string threeEntries()
{
    return lines({"BRINEKEG", "%VERSION=1.10", "%DISKTYPES=3", "Floppy A       AB", "Floppy B       @@",
                  "Floppy C       @@", "%CLASSES=0", "%SOFTWARETYPES=0", "%BLANKS=0,0,0", "%NUMENTRYS=3"}) +
           entry("Charlie", "1.0", "BAABAA", 2, "the C one") +
           entry("alpha", "2.0", "DAABAA", 1, "the a one") + entry("Bravo", "3.0", "CAABAA", 3, "the B one");
}

// Names of the records in the view's item order.
std::vector<std::string> namesInView()
{
    std::vector<std::string> names;
    HWND frame = User::findTopLevel(ID_MAINWINDOW);
    HWND view = WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), ID_DETAILSVIEW);
    auto* r = reinterpret_cast<CatalogRecord*>(
        WinSendMsg(view, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
    while (r && names.size() < 100) {
        names.push_back(r->entry->name.c_str());
        r = reinterpret_cast<CatalogRecord*>(
            WinSendMsg(view, CM_QUERYRECORD, MPFROMP(r), MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER)));
    }
    return names;
}

class Catalogue : public ::testing::Test {
protected:
    Watchdog watchdog{60s, "program run"};
    ScratchHome home;
    void SetUp() override { pm::clearMessageBoxLog(); }
};
}  // namespace

TEST_F(Catalogue, DefaultBootyIsWrittenOnClosingExactly)
{
    int status = runProgram({}, [&](User& user) {
        HWND frame = passStartupQuestions(user, MBID_YES);
        ASSERT_NE(frame, 0u);
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    ASSERT_EQ(status, 0);
    const std::string expected = lines({
        "BRINEKEG",
        "%VERSION=1.10",
        "%DISKTYPES=5",
        "3\xAB\" DD         @@",
        "3\xAB\" HD         @@",
        "5\xAC\" DD         @@",
        "5\xAC\" HD         @@",
        "CD-ROM         @@",
        "%CLASSES=8",
        "Admiral",
        "Captain",
        "Rental",
        "First Officer",
        "Commander",
        "Lieutennant",
        "Cabin Boy",
        "Landlover",
        "%SOFTWARETYPES=17",
        "Action Game",
        "Adventure Game",
        "Board Game",
        "Card Game",
        "Data",
        "Database",
        "Device Driver",
        "Diagnostics",
        "Engineering/Scientific",
        "Graphics",
        "Operating System",
        "Programming Tools",
        "Spreadsheet",
        "Telecommunications",
        "Utility",
        "War Game",
        "Word Processor",
        "%BLANKS=0,0,0,0,0",
        "%NUMENTRYS=0",
    });
    EXPECT_EQ(home.read("PIRATE.DAT"), expected);
}

TEST_F(Catalogue, DecliningTheDefaultWritesNothing)
{
    int status = runProgram({}, [&](User& user) {
        HWND frame = passStartupQuestions(user, MBID_NO);
        ASSERT_NE(frame, 0u);
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(std::filesystem::exists(home.file("PIRATE.DAT")));
}

TEST_F(Catalogue, EntriesComeInTheSavedOrderAndTheSortDialogResortsAfterItCloses)
{
    home.write("PIRATE.DAT", threeEntries());
    char byDiskType = 'D';
    PrfWriteProfileData(HINI_USERPROFILE, "Brinekeg", "Sort", &byDiskType, 1);
    std::vector<std::string> atStart, whileOpen, afterOk;
    bool diskTypeChecked = false;
    runProgram({}, [&](User& user) {
        user.answerMessageBox(MBID_OK);  // no help
        HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
        ASSERT_NE(frame, 0u);
        atStart = namesInView();
        user.chooseMenuItem(frame, IDM_SORT);
        HWND dialog = user.waitForTopLevel(DLG_SORT);
        ASSERT_NE(dialog, 0u);
        diskTypeChecked = WinSendDlgItemMsg(dialog, SORT_BY_DISKTYPE, BM_QUERYCHECK, 0, 0) == 1;
        HWND byName = WinWindowFromID(dialog, SORT_BY_NAME);
        user.click(byName);
        user.waitFor([&] { return WinSendMsg(byName, BM_QUERYCHECK, 0, 0) == 1; });
        whileOpen = namesInView();
        user.pressButton(dialog, DID_OK);
        user.waitFor([&] { return !WinIsWindow(0, dialog); });
        user.waitFor([&] { return namesInView().front() == "alpha"; });
        afterOk = namesInView();
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    EXPECT_EQ(atStart, (std::vector<std::string>{"Charlie", "Bravo", "alpha"}));  // disk types B, C, D
    EXPECT_TRUE(diskTypeChecked);
    EXPECT_EQ(whileOpen, atStart);  // nothing moves before OK
    EXPECT_EQ(afterOk, (std::vector<std::string>{"alpha", "Bravo", "Charlie"}));
    char sort = 0;
    ULONG size = 1;
    PrfQueryProfileData(HINI_USERPROFILE, "Brinekeg", "Sort", &sort, &size);
    EXPECT_EQ(sort, 'A');
    // Nothing changed in the catalogue, so the file is as it was.
    EXPECT_EQ(home.read("PIRATE.DAT"), threeEntries());
}

TEST_F(Catalogue, SelectingARecordShowsItsCommentInThePane)
{
    home.write("PIRATE.DAT", threeEntries());
    ULONG on = 1;
    PrfWriteProfileData(HINI_USERPROFILE, "Brinekeg", "DescOn", &on, sizeof on);
    std::string before, after, paneText;
    LONG paneHeight = 0;
    runProgram({}, [&](User& user) {
        user.answerMessageBox(MBID_OK);
        HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
        ASSERT_NE(frame, 0u);
        HWND client = WinWindowFromID(frame, FID_CLIENT);
        HWND pane = WinWindowFromID(client, ID_DESCRIPTIONPANE);
        HWND view = WinWindowFromID(client, ID_DETAILSVIEW);
        before = User::textOf(pane);
        WinPostMsg(view, PMM_CNRSELECT, MPFROMLONG(1), 0);  // the user clicks the second row
        user.waitFor([&] { return !User::textOf(pane).empty(); });
        after = User::textOf(pane);
        WinPostMsg(view, PMM_CNRSELECT, MPFROMLONG(2), 0);
        user.waitFor([&] { return User::textOf(pane) != after; });
        paneText = User::textOf(pane);
        SWP swp;
        WinQueryWindowPos(pane, &swp);
        paneHeight = swp.cy;
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    EXPECT_EQ(before, "");             // nothing selected yet
    EXPECT_EQ(after, "the B one");     // sorted by name: alpha, Bravo, Charlie
    EXPECT_EQ(paneText, "the C one");  // the newly selected record's comment wins
    EXPECT_GT(paneHeight, 0);
}

TEST_F(Catalogue, AFailedSaveAsksMessage8YesStaysNoCloses)
{
    std::filesystem::create_directory(home.file("port"));
    std::vector<pm::MessageBoxRecord> failures;
    bool stayedOpen = false;
    testing::internal::CaptureStderr();
    int status = runProgram({"port/PIRATE.DAT"}, [&](User& user) {
        HWND frame = passStartupQuestions(user, MBID_YES);  // the default booty: something to save
        ASSERT_NE(frame, 0u);
        // The harbour goes away: where the directory was there is now a plain file.
        std::filesystem::rename(home.file("port"), home.file("port-gone"));
        home.write("port", "not a directory");
        user.chooseMenuItem(frame, IDM_EXIT);
        failures.push_back(user.waitForMessageBox());
        user.answerMessageBox(MBID_YES);
        stayedOpen = user.waitFor([&] { return User::findTopLevel(ID_MAINWINDOW) != 0; }, 300ms) &&
                     User::findTopLevel(ID_MAINWINDOW) == frame;
        user.closeWindow(frame);  // and again, from the title bar
        failures.push_back(user.waitForMessageBox());
        user.answerMessageBox(MBID_NO);
    });
    const std::string err = testing::internal::GetCapturedStderr();
    // Leaving without the changes is a failure, named on standard error.
    EXPECT_EQ(status, kExitNotSaved);
    EXPECT_NE(err.find("port/PIRATE.DAT: not saved: "), std::string::npos) << err;
    // Each message 8, which names no file, has the path and the reason on
    // standard error beside it, the one answered Yes too.
    std::size_t named = 0;
    for (std::size_t at = err.find("brinekeg: port/PIRATE.DAT: not saved: "); at != std::string::npos;
         at = err.find("brinekeg: port/PIRATE.DAT: not saved: ", at + 1))
        ++named;
    EXPECT_GE(named, 2u) << err;
    ASSERT_EQ(failures.size(), 2u);
    for (const auto& box : failures) {
        EXPECT_EQ(box.text, "Can't put in to port.  Save error.  Abort exit?");
        EXPECT_EQ(box.style, MB_YESNO | MB_ICONEXCLAMATION);
    }
    EXPECT_TRUE(stayedOpen);
    // Nothing half-written anywhere: the moved folder keeps only the lock
    // file that was made in it before it moved.
    for (const auto& entry : std::filesystem::directory_iterator(home.file("port-gone")))
        EXPECT_EQ(entry.path().filename(), "PIRATE.DAT.lock");
}

struct UnusableFolderCase {
    const char* name;
    std::string (*prepare)(const ScratchHome& home);  // the data file's path
    const char* why;                                  // what standard error and the box say
    bool rootWritesAnyway;                            // root may write in any folder: not shown as root
};

// A data file that is not there is only written at Exit: a folder that
// cannot take it is said at start-up, before the user's work, with the path
// and the reason, and the program goes on.
TEST_F(Catalogue, AtStartAFolderThatCannotTakeTheMissingDataFileIsSaidBeforeTheWork)
{
    const UnusableFolderCase cases[] = {
        {"a folder that does not exist", [](const ScratchHome&) { return std::string("nowhere/PIRATE.DAT"); },
         "nowhere/PIRATE.DAT: its folder nowhere does not exist", false},
        {"a folder that takes no new file",
         [](const ScratchHome& h) {
             std::filesystem::create_directory(h.file("hold"));
             std::filesystem::permissions(h.file("hold"), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_exec);
             return std::string("hold/PIRATE.DAT");
         },
         "hold/PIRATE.DAT: its folder hold cannot take a new file: Permission denied", true},
    };
    for (const UnusableFolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootWritesAnyway && geteuid() == 0)
            continue;
        pm::clearMessageBoxLog();
        const std::string path = c.prepare(home);
        std::vector<pm::MessageBoxRecord> boxes;
        testing::internal::CaptureStderr();
        int status = runProgram({path}, [&](User& user) {
            ASSERT_TRUE(user.answerMessageBox(MBID_OK)) << "message 13";
            ASSERT_TRUE(user.answerMessageBox(MBID_NO)) << "no default booty";
            ASSERT_TRUE(user.answerMessageBox(MBID_OK)) << "the folder's box";
            HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
            ASSERT_NE(frame, 0u) << "the program starts";
            boxes = pm::messageBoxLog();
            user.chooseMenuItem(frame, IDM_EXIT);
        });
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 0) << "nothing changed, nothing to save";
        EXPECT_NE(err.find(std::string("brinekeg: ") + c.why), std::string::npos) << err;
        ASSERT_EQ(boxes.size(), 3u) << "message 13, the default booty's question, then this";
        EXPECT_EQ(boxes[2].caption, "Avast!");
        EXPECT_NE(boxes[2].text.find(c.why), std::string::npos) << boxes[2].text;
    }

    // A folder that can take it says nothing.
    pm::clearMessageBoxLog();
    std::vector<pm::MessageBoxRecord> boxes;
    runProgram({"PIRATE.DAT"}, [&](User& user) {
        HWND frame = passStartupQuestions(user, MBID_NO);
        ASSERT_NE(frame, 0u);
        boxes = pm::messageBoxLog();
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    EXPECT_EQ(boxes.size(), 2u);
}
