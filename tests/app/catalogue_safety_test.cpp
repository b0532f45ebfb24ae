// The ways a user's catalogue could be lost around the save itself, each
// through the program's real start-up and closing: files that are there but
// unreadable or write-protected, input during start-up's boxes, what a
// crash leaves, a second instance, the session ending under the program,
// links, counts and lines that do not fit. Every case checks the data file's
// bytes afterwards.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/main_window.h"
#include "platform/pm/pm.h"
#include "platform/pm/session_end.h"
#include "resources/Brinekeg.h"
#include "tests/support/damaged_data_files.h"
#include "tests/support/fork_skip.h"
#include "tests/support/other_user.h"
#include "tests/support/row_name.h"
#include "tests/support/program/data_file_text.h"
#include "tests/support/program/program_run.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;
using automation::User;

namespace {

namespace fs = std::filesystem;

constexpr PCSZ kUnreadableText = "Cannot read software data file.  It stays in the hold untouched, but we cannot sail without it: Brinekeg closes.";
constexpr PCSZ kInUseText = "Another crew already sails with this software data file!  One ship to a chart.";
constexpr PCSZ kNoHelpText = "Maps and compass fell into water!  No help available!!";
constexpr PCSZ kDamagedText = "Software data file corrupted!  We've sprung a leak!";
constexpr PCSZ kSaveErrorText = "Can't put in to port.  Save error.  Abort exit?";

std::string header(const std::string& entries)
{
    return lines({"BRINEKEG", "%VERSION=1.10", "%DISKTYPES=1", "Floppy         AB", "%CLASSES=0",
                  "%SOFTWARETYPES=0", "%BLANKS=4", "%NUMENTRYS=" + entries});
}

const std::string kTwoRecords = entryLines("Kraken", "1.0", "BAABAA", 1, "I", "R", "first") +
                                entryLines("Sea Chart", "2.0", "BAABAA", 2, "I", "R", "second");
const std::string kTwoEntries = header("2") + kTwoRecords;

// Whether `inner` lies inside the frame (is it or one of its descendants).
bool insideFrame(HWND inner, HWND frame)
{
    for (HWND w = inner; w; w = WinQueryWindow(w, QW_PARENT))
        if (w == frame)
            return true;
    return false;
}

// The names of the files in the folder, sorted.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Adds an entry through the entry dialog, as a user would.
void addEntry(User& user, HWND frame, const std::string& name)
{
    user.chooseMenuItem(frame, IDM_ADD);
    HWND dialog = user.waitForTopLevel(DLG_SOFTWARE_ENTRY);
    ASSERT_NE(dialog, 0u);
    user.waitFor([&] { return WinQueryFocus(HWND_DESKTOP) == WinWindowFromID(dialog, ENTRY_NAME); });
    user.typeText(name);
    user.pressButton(dialog, DID_OK);
    user.waitFor([&] { return !WinIsWindow(0, dialog); });
}

// The message boxes shown so far, one "caption|text" line each.
std::string boxesShown()
{
    std::string text;
    for (const pm::MessageBoxRecord& box : pm::messageBoxLog())
        text += box.caption + "|" + box.text + "\n";
    return text;
}

class CatalogueSafety : public ::testing::Test {
protected:
    Watchdog watchdog{120s, "program run"};
    ScratchHome home;
    std::string path = home.file("PIRATE.DAT");
    void SetUp() override { pm::clearMessageBoxLog(); }

    // A start that stops at a box after the help box: its status, that box's
    // text and what it wrote on standard error.
    struct StoppedStart {
        int status;
        std::vector<std::string> texts;
        std::string err;
    };
    StoppedStart startThatStops()
    {
        testing::internal::CaptureStderr();
        StoppedStart start{};
        start.status = runProgram({}, [&](User& user) {
            user.answerMessageBox(MBID_OK);
            start.texts.push_back(user.waitForMessageBox().text);
            user.answerMessageBox(MBID_OK);
        });
        start.err = testing::internal::GetCapturedStderr();
        return start;
    }
};

// Files that are there but cannot be read, as a user whom permissions bind.
struct UnreadableRow {
    PCSZ what;
    mode_t mode;
    bool ownedByOther;  // the file is root's, not the running user's
};

const UnreadableRow unreadableRows[] = {
    {"mode 000, the user's own", 0000, false},
    {"another user's 0600 file", 0600, true},
};

class UnreadableDataFile : public CatalogueSafety, public ::testing::WithParamInterface<UnreadableRow> {};

TEST_P(UnreadableDataFile, IsNeverReplacedAndTheProgramSaysWhyAndEnds)
{
    SKIP_WHERE_A_FORK_CANNOT_BE_FOLLOWED();
    const UnreadableRow& row = GetParam();
    if (row.ownedByOther && !canMakeAnotherUsersFile()) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    home.write("PIRATE.DAT", kTwoEntries);
    giveToOtherUser(home.path(), true);
    if (row.ownedByOther) {
        ASSERT_EQ(chown(path.c_str(), 0, 0), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), row.mode), 0);

    testing::internal::CaptureStderr();
    const ChildOutcome child = runAsOtherUser([&](std::string& report) {
        Watchdog childWatchdog{60s, "program run as another user"};
        pm::clearMessageBoxLog();
        const int status = runProgram({}, [&](User& user) {
            user.answerMessageBox(MBID_OK);  // no help
            // Yes and Alt+X took the default catalogue over the file before.
            const pm::MessageBoxRecord box = user.waitForMessageBox();
            user.answerMessageBox((box.style & MB_BUTTONMASK) == MB_YESNO ? MBID_YES : MBID_OK);
            if (User::findTopLevel(ID_MAINWINDOW))
                user.typeCharacter('x', KC_ALT);
        });
        report = boxesShown();
        return status;
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(child.status, 1) << row.what;
    EXPECT_EQ(child.report.find("Cannot find software data file"), std::string::npos) << child.report;
    EXPECT_NE(child.report.find(std::string("ARRGH!|") + kUnreadableText), std::string::npos) << child.report;
    EXPECT_NE(child.report.find("PIRATE.DAT: cannot be read: Permission denied"), std::string::npos) << child.report;
    EXPECT_NE(err.find("PIRATE.DAT: cannot be read: Permission denied"), std::string::npos) << err;
    chmod(path.c_str(), 0600);
    EXPECT_EQ(home.read("PIRATE.DAT"), kTwoEntries) << row.what;
    EXPECT_EQ(filesIn(home.path()), (std::vector<std::string>{"PIRATE.DAT"})) << "nothing written: no profile either";
}

INSTANTIATE_TEST_SUITE_P(Rows, UnreadableDataFile, ::testing::ValuesIn(unreadableRows),
                         [](const auto& info) { return info.index == 0 ? "ModeZero" : "AnotherUsersFile"; });

// While message 1 waits, the main window takes no input: Exit from the menu
// and Alt+X do nothing, and the box is owned by the main frame.
TEST_F(CatalogueSafety, MessageOneHoldsTheMainWindowUntilItIsAnswered)
{
    bool frameEnabledDuringBox = true, ownerInFrame = false;
    HWND frameSeen = 0;
    std::string afterStart;
    const int status = runProgram({}, [&](User& user) {
        user.answerMessageBox(MBID_OK);  // no help
        pm::MessageBoxRecord one = user.waitForMessageBox();
        frameSeen = User::findTopLevel(ID_MAINWINDOW);
        ownerInFrame = insideFrame(one.owner, frameSeen);
        frameEnabledDuringBox = WinIsWindowEnabled(frameSeen);
        user.chooseMenuItem(frameSeen, IDM_EXIT);
        user.typeCharacter('x', KC_ALT);
        user.answerMessageBox(MBID_YES);
        // Still running: Print answers, which it could not after an Exit.
        user.waitFor([&] { return WinIsWindowEnabled(frameSeen) == TRUE; });
        user.chooseMenuItem(frameSeen, IDM_PRINT);
        afterStart = user.waitForMessageBox().text;
        user.answerMessageBox(MBID_OK);
        user.chooseMenuItem(frameSeen, IDM_EXIT);
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(frameEnabledDuringBox);
    EXPECT_NE(frameSeen, 0u);
    EXPECT_TRUE(ownerInFrame) << "the box's owner lies outside the main frame";
    EXPECT_EQ(afterStart, "Print function not available in this version!");
    EXPECT_TRUE(fs::exists(path));  // the default booty, saved on the deliberate Exit
}

// Add and Exit during the first message 2 of a damaged file wrote a
// one-entry catalogue over it before.
TEST_F(CatalogueSafety, InputDuringMessageTwoOfADamagedFileChangesNothing)
{
    // A damaged signature: message 2 from the reader, then from start-up.
    const std::string damaged = "BRINEKEK\r\n" + kTwoEntries.substr(kTwoEntries.find("%VERSION"));
    home.write("PIRATE.DAT", damaged);
    std::vector<std::string> texts;
    const int status = runProgram({}, [&](User& user) {
        user.answerMessageBox(MBID_OK);  // no help
        pm::MessageBoxRecord two = user.waitForMessageBox();
        texts.push_back(two.text);
        HWND frame = User::findTopLevel(ID_MAINWINDOW);
        user.pressKey(VK_INSERT, KC_CTRL);
        user.chooseMenuItem(frame, IDM_ADD);
        user.chooseMenuItem(frame, IDM_EXIT);
        user.answerMessageBox(MBID_OK);
        texts.push_back(user.waitForMessageBox().text);
        user.answerMessageBox(MBID_OK);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(texts, (std::vector<std::string>{kDamagedText, kDamagedText}));
    EXPECT_EQ(User::findTopLevel(DLG_SOFTWARE_ENTRY), 0u);
    EXPECT_EQ(home.read("PIRATE.DAT"), damaged);
}

// A write-protected file (0444, the user's own) is not renamed over:
// message 8 comes, and leaving without saving says so.
TEST_F(CatalogueSafety, AWriteProtectedFileIsNotReplacedAndLeavingUnsavedIsAFailure)
{
    SKIP_WHERE_A_FORK_CANNOT_BE_FOLLOWED();
    home.write("PIRATE.DAT", kTwoEntries);
    giveToOtherUser(home.path(), true);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    testing::internal::CaptureStderr();
    const ChildOutcome child = runAsOtherUser([&](std::string& report) {
        Watchdog childWatchdog{60s, "program run as another user"};
        pm::clearMessageBoxLog();
        const int status = runProgram({}, [&](User& user) {
            user.answerMessageBox(MBID_OK);  // no help
            HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
            user.waitFor([&] { return WinIsWindowEnabled(frame) == TRUE; });
            addEntry(user, frame, "Ghost");
            user.chooseMenuItem(frame, IDM_EXIT);
            report = user.waitForMessageBox().text;
            user.answerMessageBox(MBID_NO);
        });
        return status;
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(child.report, kSaveErrorText);
    EXPECT_EQ(child.status, kExitNotSaved);
    EXPECT_NE(err.find("PIRATE.DAT: not saved: opening the file for writing: Permission denied"), std::string::npos)
        << err;
    EXPECT_EQ(home.read("PIRATE.DAT"), kTwoEntries);
    struct stat info {};
    stat(path.c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}

// What a save cut short left under the fixed name is overwritten by the
// next save and gone after it; nothing else is left beside the file.
TEST_F(CatalogueSafety, WhatACrashedSaveLeftIsOverwrittenAndGone)
{
    home.write("PIRATE.DAT", kTwoEntries);
    home.write("PIRATE.DAT.new", std::string(1 << 20, 'z'));  // a crash mid-save
    const int status = runProgram({}, [&](User& user) {
        user.answerMessageBox(MBID_OK);
        HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
        user.waitFor([&] { return WinIsWindowEnabled(frame) == TRUE; });
        addEntry(user, frame, "Ghost");
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    EXPECT_EQ(status, 0);
    const std::string saved = home.read("PIRATE.DAT");
    EXPECT_NE(saved.find("%NUMENTRYS=3\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Ghost"), std::string::npos);
    EXPECT_EQ(filesIn(home.path()), (std::vector<std::string>{"PIRATE.DAT", "config"}));
}

namespace {
// The size of a file, -1 while there is none.
off_t sizeOf(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// From now on the process is killed in the write that would take a file of
// its past `size` bytes: the kernel stops that write at the limit and sends
// SIGXFSZ, whose handler kills the process as SIGKILL would.
void killOnTheWriteThatPasses(off_t size)
{
    std::signal(SIGXFSZ, [](int) { ::kill(getpid(), SIGKILL); });
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(size);
    setrlimit(RLIMIT_FSIZE, &limit);
}
}  // namespace

// SIGKILL while a large save writes its new file, at twenty points of it from
// the first pieces to the last: the data file is always the old catalogue,
// whole, and the one fixed-name new file is all that is left beside it.
TEST_F(CatalogueSafety, KillsDuringSavesLeaveAWholeFileAndOneLeftoverAtMost)
{
    SKIP_WHERE_A_FORK_CANNOT_BE_FOLLOWED();
    std::string big = header("20000");
    for (int i = 0; i < 20000; ++i)
        big += entryLines("Entry " + std::to_string(100000 + i), "1.0", "BAABAA", 1, "I", "R", std::string(80, 'c'));
    home.write("PIRATE.DAT", big);
    const std::string newFile = home.file("PIRATE.DAT.new");
    constexpr int kKills = 20;
    for (int kill = 0; kill < kKills; ++kill) {
        // A point inside the old catalogue's size, which the new one passes.
        const off_t point = static_cast<off_t>(big.size()) * (kill + 1) / (kKills + 1);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Watchdog childWatchdog{60s, "program to be killed"};
            runProgram({}, [&](User& user) {
                user.answerMessageBox(MBID_OK);
                HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
                user.waitFor([&] { return WinIsWindowEnabled(frame) == TRUE; });
                addEntry(user, frame, "Ghost " + std::to_string(kill));
                killOnTheWriteThatPasses(point);
                user.chooseMenuItem(frame, IDM_EXIT);
            });
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // Killed, and in the write that reached the point of the new file.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "after kill " << kill;
        EXPECT_EQ(sizeOf(newFile), point) << "after kill " << kill;
        EXPECT_EQ(home.read("PIRATE.DAT"), big) << "after kill " << kill;
        for (const std::string& name : filesIn(home.path()))
            EXPECT_TRUE(name == "PIRATE.DAT" || name == "PIRATE.DAT.new" || name == "PIRATE.DAT.lock" ||
                        name == "config")
                << name << " after kill " << kill;
    }
}

// A second instance on the same data file says so and ends; the first
// keeps the file to itself.
TEST_F(CatalogueSafety, ASecondInstanceOnTheSameFileSaysSoAndEnds)
{
    SKIP_WHERE_A_FORK_CANNOT_BE_FOLLOWED();
    home.write("PIRATE.DAT", kTwoEntries);
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    std::fflush(nullptr);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        close(ready[0]);
        close(done[1]);
        Watchdog childWatchdog{60s, "first instance"};
        const int status = runProgram({}, [&](User& user) {
            user.answerMessageBox(MBID_OK);
            HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
            user.waitFor([&] { return WinIsWindowEnabled(frame) == TRUE; });
            addEntry(user, frame, "First");
            char byte = 1;
            (void)!write(ready[1], &byte, 1);
            (void)!read(done[0], &byte, 1);
            user.chooseMenuItem(frame, IDM_EXIT);
        });
        _exit(status);
    }
    // Only the child writes ready and reads done: should it end early, the
    // read below sees the end of the pipe instead of waiting for good.
    close(ready[1]);
    close(done[0]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the first instance ended before it was ready";
    testing::internal::CaptureStderr();
    pm::MessageBoxRecord box;
    const int second = runProgram({}, [&](User& user) {
        box = user.waitForMessageBox();
        user.answerMessageBox(MBID_OK);
    });
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string whileFirstRuns = home.read("PIRATE.DAT");
    (void)!write(done[1], &byte, 1);
    int firstStatus = -1;
    waitpid(first, &firstStatus, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(box.caption, "Avast!");
    EXPECT_EQ(box.text.substr(0, box.text.find("\n\n")), kInUseText);
    EXPECT_TRUE(box.text.ends_with("PIRATE.DAT: in use by another Brinekeg")) << box.text;
    EXPECT_NE(err.find("in use by another Brinekeg"), std::string::npos) << err;
    EXPECT_EQ(whileFirstRuns, kTwoEntries);
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
    EXPECT_NE(home.read("PIRATE.DAT").find("First"), std::string::npos);
    EXPECT_EQ(filesIn(home.path()), (std::vector<std::string>{"PIRATE.DAT", "config"}));
}

// A real signal sent to the running program: it closes as on Exit, without
// questions, and a changed catalogue is saved first.
struct SignalRow {
    PCSZ what;
    int signal;
    PCSZ name;
};

const SignalRow signalRows[] = {
    {"SIGTERM", SIGTERM, "SIGTERM"},
    {"SIGHUP", SIGHUP, "SIGHUP"},
};

class SessionEnds : public CatalogueSafety, public ::testing::WithParamInterface<SignalRow> {};

TEST_P(SessionEnds, ASignalSavesTheChangedCatalogueAndEnds)
{
    home.write("PIRATE.DAT", kTwoEntries);
    testing::internal::CaptureStderr();
    const int status = runProgram({}, [&](User& user) {
        user.answerMessageBox(MBID_OK);
        HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
        user.waitFor([&] { return WinIsWindowEnabled(frame) == TRUE; });
        addEntry(user, frame, "Ghost");
        kill(getpid(), GetParam().signal);
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    const std::string saved = home.read("PIRATE.DAT");
    EXPECT_NE(saved.find("%NUMENTRYS=3\r\n"), std::string::npos) << saved.substr(0, 200);
    EXPECT_NE(saved.find("Ghost"), std::string::npos);
    EXPECT_NE(err.find(std::string(GetParam().name) + ": closing"), std::string::npos) << err;
    EXPECT_NE(err.find(path.substr(path.rfind('/') + 1) + ": saved"), std::string::npos) << err;
    EXPECT_TRUE(pm::messageBoxLog().size() == 1) << boxesShown();  // message 13 only: no questions
    EXPECT_EQ(filesIn(home.path()), (std::vector<std::string>{"PIRATE.DAT", "config"}));
}

INSTANTIATE_TEST_SUITE_P(Rows, SessionEnds, ::testing::ValuesIn(signalRows),
                         [](const auto& info) { return std::string(info.param.what); });

// The display's loss, as the drawing back end reports it: the changed
// catalogue is saved and the process ends there, with the status that says
// so (in a child process, since it ends the whole process).
TEST_F(CatalogueSafety, TheDisplaysLossSavesTheChangedCatalogueAndEndsTheProcess)
{
    SKIP_WHERE_A_FORK_CANNOT_BE_FOLLOWED();
    home.write("PIRATE.DAT", kTwoEntries);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Watchdog childWatchdog{60s, "program losing its display"};
        runProgram({}, [&](User& user) {
            user.answerMessageBox(MBID_OK);
            HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
            user.waitFor([&] { return WinIsWindowEnabled(frame) == TRUE; });
            addEntry(user, frame, "Ghost");
            PmReportSessionEnd(SessionEnd::DisplayLost);
            user.waitFor([] { return false; }, 30s);  // the process ends under this wait
        });
        _exit(99);  // never: the loss ends the process before the loop does
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string saved = home.read("PIRATE.DAT");
    EXPECT_NE(saved.find("%NUMENTRYS=3\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Ghost"), std::string::npos);
    EXPECT_EQ(filesIn(home.path()), (std::vector<std::string>{"PIRATE.DAT", "config"}));
}

// SIGTERM while message 1 waits: the program ends without writing a data
// file it never read.
TEST_F(CatalogueSafety, SigtermDuringMessageOneEndsWithoutWritingTheDataFile)
{
    testing::internal::CaptureStderr();
    const int status = runProgram({}, [&](User& user) {
        user.answerMessageBox(MBID_OK);
        user.waitForMessageBox();
        kill(getpid(), SIGTERM);
        user.waitFor([] { return User::findTopLevel(ID_MAINWINDOW) == 0; });
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_NE(err.find("SIGTERM: closing"), std::string::npos) << err;
}

// A changed catalogue that cannot be saved when the session ends: reported
// on standard error and in the exit status.
TEST_F(CatalogueSafety, ASessionEndThatCannotSaveSaysSoInTheExitStatus)
{
    fs::create_directory(home.file("port"));
    testing::internal::CaptureStderr();
    const int status = runProgram({"port/PIRATE.DAT"}, [&](User& user) {
        HWND frame = passStartupQuestions(user, MBID_YES);
        user.waitFor([&] { return WinIsWindowEnabled(frame) == TRUE; });
        fs::rename(home.file("port"), home.file("port-gone"));
        kill(getpid(), SIGTERM);
        user.waitFor([] { return User::findTopLevel(ID_MAINWINDOW) == 0; });
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, kExitNotSaved);
    EXPECT_NE(err.find("port/PIRATE.DAT: not saved: "), std::string::npos) << err;
    EXPECT_NE(err.find("the changes are lost"), std::string::npos) << err;
}

// A dangling link stays a link: Yes to message 1 and Exit create the file it
// points to.
TEST_F(CatalogueSafety, ADanglingLinkStaysALinkToTheNewFile)
{
    fs::create_directory(home.file("store"));
    ASSERT_EQ(symlink("store/REAL.DAT", path.c_str()), 0);
    const int status = runProgram({}, [&](User& user) {
        HWND frame = passStartupQuestions(user, MBID_YES);
        user.waitFor([&] { return WinIsWindowEnabled(frame) == TRUE; });
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), "store/REAL.DAT");
    EXPECT_NE(home.read("store/REAL.DAT").find("%NUMENTRYS=0\r\n"), std::string::npos);
}

// Counts beyond 16 bits and a gigabyte without a line end: message 2, the
// program ends, and the file is as it was.
struct DamagedRow {
    PCSZ what;
    std::string bytes;
    PCSZ reason;  // on standard error
};

const DamagedRow damagedRows[] = {
    {"NUMENTRYS 65536", header("65536") + kTwoRecords, "count does not fit in 16 bits"},
    {"NUMENTRYS 70000", header("70000") + kTwoRecords, "count does not fit in 16 bits"},
};

class DamagedFile : public CatalogueSafety, public ::testing::WithParamInterface<DamagedRow> {};

TEST_P(DamagedFile, ShowsMessageTwoEndsAndLeavesTheFile)
{
    home.write("PIRATE.DAT", GetParam().bytes);
    const StoppedStart start = startThatStops();
    EXPECT_EQ(start.status, 1);
    EXPECT_EQ(start.texts, std::vector<std::string>{kDamagedText});
    EXPECT_NE(start.err.find(GetParam().reason), std::string::npos) << start.err;
    EXPECT_EQ(home.read("PIRATE.DAT"), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedFile, ::testing::ValuesIn(damagedRows),
                         [](const auto& info) { return info.index == 0 ? "Numentrys65536" : "Numentrys70000"; });

std::string fixtureBytes(const std::string& name)
{
    std::ifstream in(std::string(BRINEKEG_TEST_DATA) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LossyFile : public CatalogueSafety, public ::testing::WithParamInterface<DamagedDataFileRow> {};

// Files the load would keep only in part: loaded so, the save on exit wrote
// the rest away. Now message 2, the program ends, and Add and Exit during
// the message change nothing.
TEST_P(LossyFile, ShowsMessageTwoEndsAndLeavesTheFile)
{
    const std::string bytes = fixtureBytes(GetParam().fixture);
    ASSERT_FALSE(bytes.empty()) << GetParam().fixture;
    home.write("PIRATE.DAT", bytes);
    testing::internal::CaptureStderr();
    std::vector<std::string> texts;
    const int status = runProgram({}, [&](User& user) {
        user.answerMessageBox(MBID_OK);  // no help
        texts.push_back(user.waitForMessageBox().text);
        HWND frame = User::findTopLevel(ID_MAINWINDOW);
        user.chooseMenuItem(frame, IDM_ADD);
        user.chooseMenuItem(frame, IDM_EXIT);
        user.answerMessageBox(MBID_OK);
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(texts, std::vector<std::string>{kDamagedText});
    EXPECT_NE(err.find(std::string("brinekeg: PIRATE.DAT: damaged: ") + GetParam().reason + "\n"), std::string::npos)
        << err;
    EXPECT_EQ(home.read("PIRATE.DAT"), bytes);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LossyFile, ::testing::ValuesIn(damagedDataFileRows),
                         RowNamedBy<&DamagedDataFileRow::fixture>());

// What is meant to load still does, and with no change nothing is written:
// definitions only, and blank lines where the file ends.
const PCSZ stillLoadingFixtures[] = {
    "no_numentrys.dat",
    "numentrys_zero_then_blank_lines.dat",
    "entries_then_blank_lines.dat",
};

class StillLoading : public CatalogueSafety, public ::testing::WithParamInterface<PCSZ> {};

TEST_P(StillLoading, OpensWithoutAMessageAndExitsLeavingTheFile)
{
    const std::string bytes = fixtureBytes(GetParam());
    ASSERT_FALSE(bytes.empty()) << GetParam();
    home.write("PIRATE.DAT", bytes);
    const int status = runProgram({}, [&](User& user) {
        user.answerMessageBox(MBID_OK);  // no help
        HWND frame = User::findTopLevel(ID_MAINWINDOW);
        ASSERT_NE(frame, 0u);
        // The frame takes no keys until the catalogue is read and it is enabled.
        ASSERT_TRUE(user.waitFor([&] { return WinIsWindowEnabled(frame) == TRUE; }));
        user.typeCharacter('x', KC_ALT);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(boxesShown(), std::string("ARRGH!|") + kNoHelpText + "\n") << GetParam();  // and no other
    EXPECT_EQ(home.read("PIRATE.DAT"), bytes);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, StillLoading, ::testing::ValuesIn(stillLoadingFixtures),
                         [](const auto& info) { return rowName(info.param); });

TEST_F(CatalogueSafety, AGigabyteWithoutALineEndIsDamagedAndLeftAsItWas)
{
    home.write("PIRATE.DAT", "BRINEKEG");
    ASSERT_EQ(truncate(path.c_str(), 1L << 30), 0);
    const StoppedStart start = startThatStops();
    EXPECT_EQ(start.status, 1);
    EXPECT_EQ(start.texts, std::vector<std::string>{kDamagedText});
    EXPECT_NE(start.err.find("line 1 is longer than 65536 characters"), std::string::npos) << start.err;
    EXPECT_EQ(fs::file_size(path), std::uintmax_t{1} << 30);
}

}  // namespace
