// The command line: options read before anything else, the data file's path
// after them, and the desktop launcher's catalogue folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <filesystem>
#include <map>

#include "app/command_line.h"
#include "platform/base/instance_lock.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"
#include "tests/support/program/program_run.h"
#include "tests/support/saved_environment.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;
using automation::User;

namespace {

// Runs ParseCommandLine on an argv built as a real start would pass it, with the program name
// first. Both vectors are static because the result points into them, so a result holds good only
// until the next call refills them: check one parse before making another.
CommandLine parse(std::vector<std::string> arguments)
{
    static std::vector<std::string> kept;  // the parse keeps pointers into argv
    kept = {"brinekeg"};
    // The list is completed before any pointer into it is taken; adding a string afterwards could
    // move the others and leave argv dangling.
    kept.insert(kept.end(), arguments.begin(), arguments.end());
    static std::vector<char*> argv;
    argv.clear();
    for (auto& a : kept)
        argv.push_back(a.data());
    // The closing null matches what main receives and is not counted: for {"my.dat"} argv has
    // three elements while the count passed is 2.
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(kept.size()), argv.data());
}

// Fixture for the tests that run the whole program rather than the parser alone. The watchdog is
// declared before the scratch home, so it is destroyed after it and still exists while the home is
// torn down.
class CommandLineRun : public ::testing::Test {
protected:
    Watchdog watchdog{60s, "program run"};
    ScratchHome home;
    // The message box log outlives a single test, so it is emptied first; otherwise the checks
    // that no box was shown could see boxes from an earlier run.
    void SetUp() override { pm::clearMessageBoxLog(); }
};

}  // namespace

// Table test of the parser alone. The rows fix that the order of options does not matter for help,
// which beats version even when it comes second, and that a data file given before --help is still
// recorded although the action is no longer Run.
TEST(CommandLineParse, OptionsAndTheDataFile)
{
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        CommandLineAction action;
        bool desktop;
        const char* dataFile;  // null: none
    };
    const Row rows[] = {
        {"nothing", {}, CommandLineAction::Run, false, nullptr},
        {"a file", {"my.dat"}, CommandLineAction::Run, false, "my.dat"},
        {"only the first file counts", {"a.dat", "b.dat"}, CommandLineAction::Run, false, "a.dat"},
        {"help", {"--help"}, CommandLineAction::ShowHelp, false, nullptr},
        {"help after a file", {"my.dat", "--help"}, CommandLineAction::ShowHelp, false, "my.dat"},
        {"version", {"--version"}, CommandLineAction::ShowVersion, false, nullptr},
        {"help wins over version", {"--version", "--help"}, CommandLineAction::ShowHelp, false, nullptr},
        {"desktop", {"--desktop"}, CommandLineAction::Run, true, nullptr},
        {"desktop with a file", {"--desktop", "my.dat"}, CommandLineAction::Run, true, "my.dat"},
        {"a dash file after the end of options", {"--", "-x"}, CommandLineAction::Run, false, "-x"},
        {"an option after the end of options", {"--", "--help"}, CommandLineAction::Run, false, "--help"},
        {"a lone dash is a file", {"-"}, CommandLineAction::Run, false, "-"},
        {"unknown short option", {"-x"}, CommandLineAction::Refuse, false, nullptr},
        {"unknown long option", {"--hepl"}, CommandLineAction::Refuse, false, nullptr},
        {"an option spelt with a value", {"--help=1"}, CommandLineAction::Refuse, false, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CommandLine line = parse(row.arguments);
        EXPECT_EQ(line.action, row.action);
        EXPECT_EQ(line.desktop, row.desktop);
        // A refused row must have the offending option as its first argument, because that is the
        // text looked for in the problem. What the parser leaves in dataFile after a refusal is
        // not checked.
        if (row.action == CommandLineAction::Refuse) {
            EXPECT_NE(line.problem.find(row.arguments[0]), std::string::npos) << line.problem;
        } else if (row.dataFile) {
            // A failed ASSERT leaves the whole test function, so a null here also skips the rows
            // after it.
            ASSERT_NE(line.dataFile, nullptr);
            EXPECT_STREQ(line.dataFile, row.dataFile);
        } else {
            EXPECT_EQ(line.dataFile, nullptr);
        }
    }
}

// The argument after --export-csv is taken as the name whatever it looks like, so "--help" there
// is a file name and not a request for help. Help and version change the action but leave the
// recorded output name in place, which is why those two rows still expect "out.csv".
TEST(CommandLineParse, ExportCsvTakesTheNextArgumentOrWhatFollowsEquals)
{
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        CommandLineAction action;
        const char* exportCsv;  // null: none
        const char* dataFile;   // null: none
    };
    const Row rows[] = {
        {"a file name after it",
         {"--export-csv", "out.csv"},
         CommandLineAction::ExportCsv,
         "out.csv",
         nullptr},
        {"then the data file",
         {"--export-csv", "out.csv", "my.dat"},
         CommandLineAction::ExportCsv,
         "out.csv",
         "my.dat"},
        {"the data file first",
         {"my.dat", "--export-csv", "out.csv"},
         CommandLineAction::ExportCsv,
         "out.csv",
         "my.dat"},
        {"spelt with equals", {"--export-csv=out.csv"}, CommandLineAction::ExportCsv, "out.csv", nullptr},
        {"standard output", {"--export-csv", "-"}, CommandLineAction::ExportCsv, "-", nullptr},
        {"a name like an option is still the name",
         {"--export-csv", "--help"},
         CommandLineAction::ExportCsv,
         "--help",
         nullptr},
        {"the last one counts",
         {"--export-csv", "a.csv", "--export-csv", "b.csv"},
         CommandLineAction::ExportCsv,
         "b.csv",
         nullptr},
        {"help wins", {"--export-csv", "out.csv", "--help"}, CommandLineAction::ShowHelp, "out.csv", nullptr},
        {"version wins",
         {"--version", "--export-csv", "out.csv"},
         CommandLineAction::ShowVersion,
         "out.csv",
         nullptr},
        {"no name at the end", {"--export-csv"}, CommandLineAction::Refuse, nullptr, nullptr},
        {"an empty name", {"--export-csv="}, CommandLineAction::Refuse, nullptr, nullptr},
        {"an empty name after it", {"--export-csv", ""}, CommandLineAction::Refuse, nullptr, nullptr},
        {"a value for an option that takes none",
         {"--desktop=yes"},
         CommandLineAction::Refuse,
         nullptr,
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CommandLine line = parse(row.arguments);
        EXPECT_EQ(line.action, row.action);
        if (row.action == CommandLineAction::Refuse) {
            // Only the part before any '=' has to appear in the problem: "--desktop=yes" is looked
            // up as "--desktop". Without an '=' find gives npos, and substr then keeps the whole
            // argument.
            EXPECT_NE(line.problem.find(row.arguments[0].substr(0, row.arguments[0].find('='))),
                      std::string::npos)
                << line.problem;
            // A refused row has nulls for both names, so it must not reach the checks below, which
            // require an output name.
            continue;
        }
        // Each row that is not refused names an output, the help and version rows included, so
        // null is a failure here without a case of its own.
        ASSERT_NE(line.exportCsv, nullptr);
        EXPECT_STREQ(line.exportCsv, row.exportCsv);
        if (row.dataFile) {
            ASSERT_NE(line.dataFile, nullptr);
            EXPECT_STREQ(line.dataFile, row.dataFile);
        } else {
            EXPECT_EQ(line.dataFile, nullptr);
        }
    }
}

TEST_F(CommandLineRun, ExportCsvWritesTheCatalogueAndShowsNoWindow)
{
    // The copy takes the default name because the run below names no data file.
    std::filesystem::copy_file(std::string(BRINEKEG_TEST_DATA) + "/two_entries.dat", home.file("PIRATE.DAT"));
    testing::internal::CaptureStderr();
    // The user's part is empty: the export has to finish by itself, with nobody there to answer a
    // box or close a window.
    const int status = runProgram({"--export-csv", "out.csv"}, [](User&) {});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(err, "");
    const std::string csv = home.read("out.csv");
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the header comes first.
    EXPECT_EQ(csv.rfind("Name,Version,Disks,", 0), 0u) << csv;
    // The leading CR LF ties the match to the start of a record and also shows how the line before
    // it ends.
    EXPECT_NE(csv.find("\r\nSea Chart,2.1,3,Action Game,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\nKraken,1.0,1,Utility,"), std::string::npos) << csv;
    EXPECT_TRUE(pm::messageBoxLog().empty());
    EXPECT_EQ(User::findTopLevel(ID_MAINWINDOW), 0u);
    EXPECT_FALSE(std::filesystem::exists(home.file("config")));  // no profile written
}

// The scratch home has no catalogue here. The output is "-", so standard output is captured as
// well, to show that not even the header line is printed when the read fails.
TEST_F(CommandLineRun, ExportCsvOfAMissingCatalogueFailsAndMakesNone)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = runProgram({"--export-csv", "-"}, [](User&) {});
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("brinekeg: PIRATE.DAT: cannot be read: No such file"), std::string::npos) << err;
    EXPECT_EQ(out, "");
    EXPECT_TRUE(pm::messageBoxLog().empty());
    EXPECT_FALSE(std::filesystem::exists(home.file("PIRATE.DAT")));  // no default catalogue either
}

// Every file and link under the scratch home, with its bytes or its target.
std::map<std::string, std::string> everythingUnder(const ScratchHome& home)
{
    // Keys are paths below the home with a leading slash, such as "/cat.dat". The map sorts them,
    // so two snapshots compare equal whatever order the directory is walked in.
    std::map<std::string, std::string> found;
    for (const auto& item : std::filesystem::recursive_directory_iterator(home.path())) {
        const std::string name = item.path().string().substr(home.path().size());
        // The link test has to come first, because the regular file test follows links: link.csv
        // would otherwise be recorded with the bytes of PIRATE.DAT and a changed link could go
        // unnoticed.
        if (item.is_symlink())
            found[name] = "-> " + std::filesystem::read_symlink(item.path()).string();
        else if (item.is_regular_file())
            found[name] = home.read(name.substr(1));
        else
            found[name] = "(folder)";
    }
    return found;
}

// Every way to name a catalogue (or the files kept beside one) as the CSV's
// output is refused before anything is read or written: exit status 2, and
// standard error names the output and the data file.
TEST_F(CommandLineRun, ExportCsvOverACatalogueIsRefusedAndWritesNothing)
{
    // The files are chosen for the rows below: cat.csv.new is a catalogue whose name is the output
    // cat.csv with ".new" added, and other.dat is a catalogue unrelated to the data file in use.
    // The folder sub has to exist for "sub/../cat.dat" to resolve.
    std::filesystem::copy_file(std::string(BRINEKEG_TEST_DATA) + "/two_entries.dat", home.file("PIRATE.DAT"));
    std::filesystem::copy_file(home.file("PIRATE.DAT"), home.file("cat.dat"));
    std::filesystem::copy_file(home.file("PIRATE.DAT"), home.file("cat.csv.new"));
    std::filesystem::copy_file(home.file("PIRATE.DAT"), home.file("other.dat"));
    home.write("data/brinekeg/PIRATE.DAT", home.read("PIRATE.DAT"));
    // The target is relative, so it resolves from the link's own folder and leads to the
    // PIRATE.DAT beside it.
    ASSERT_EQ(::symlink("PIRATE.DAT", home.file("link.csv").c_str()), 0);
    ::mkdir(home.file("sub").c_str(), 0700);
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::string out, dataFile;  // as standard error names them
    };
    // Under --desktop the message names the data file by its full path, so the same absolute
    // string serves as the output and as the expected name.
    const std::string desktopCatalogue = home.file("data/brinekeg/PIRATE.DAT");
    // A row's out and dataFile repeat the spelling given on the command line: "sub/../cat.dat" and
    // "./cat.dat" are the same file, yet each is expected as typed. Where no data file is given,
    // the default name is expected.
    const Row rows[] = {
        {"the usage misread: the data file as OUT",
         {"--export-csv", "PIRATE.DAT"},
         "PIRATE.DAT",
         "PIRATE.DAT"},
        {"the same path as OUT and FILE", {"--export-csv", "cat.dat", "cat.dat"}, "cat.dat", "cat.dat"},
        {"the same file spelt another way",
         {"--export-csv", "sub/../cat.dat", "./cat.dat"},
         "sub/../cat.dat",
         "./cat.dat"},
        {"a link OUT pointing at the data file", {"--export-csv", "link.csv"}, "link.csv", "PIRATE.DAT"},
        {"the desktop catalogue under --desktop",
         {"--desktop", "--export-csv", desktopCatalogue},
         desktopCatalogue,
         desktopCatalogue},
        {"the data file's new file", {"--export-csv", "PIRATE.DAT.new"}, "PIRATE.DAT.new", "PIRATE.DAT"},
        {"the data file's lock file", {"--export-csv", "PIRATE.DAT.lock"}, "PIRATE.DAT.lock", "PIRATE.DAT"},
        {"an output whose new file is the data file",
         {"--export-csv", "cat.csv", "cat.csv.new"},
         "cat.csv",
         "cat.csv.new"},
        {"another catalogue", {"--export-csv", "other.dat"}, "other.dat", "PIRATE.DAT"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The snapshot is taken anew for each row because the rows share one home; a stray file is
        // then blamed on the row that made it.
        const std::map<std::string, std::string> before = everythingUnder(home);
        testing::internal::CaptureStderr();
        const int status = runProgram(row.arguments, [](User&) {});
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2) << err;
        // The refusal must be the first thing on standard error. The reason between this piece and
        // the next one differs from row to row and is left unchecked.
        EXPECT_EQ(err.rfind("brinekeg: " + row.out + ": not written: ", 0), 0u) << err;
        EXPECT_NE(err.find("; the CSV of " + row.dataFile + " never takes a catalogue's place\n"),
                  std::string::npos)
            << err;
        // Comparing whole snapshots catches a left-over lock or new file as well as changed bytes
        // in an existing one.
        EXPECT_EQ(everythingUnder(home), before);
        EXPECT_TRUE(pm::messageBoxLog().empty());
    }
}

// A running program holds the catalogue's lock: the export still reads the
// file as last saved, and says the running program's changes are not in it.
TEST_F(CommandLineRun, ExportCsvBesideARunningProgramSaysItsChangesAreNotInIt)
{
    std::filesystem::copy_file(std::string(BRINEKEG_TEST_DATA) + "/two_entries.dat", home.file("PIRATE.DAT"));
    // The test itself plays the running program by holding the lock, so this object has to stay
    // alive until the export has finished.
    base::InstanceLock running;
    ASSERT_EQ(base::lockInstance(running, home.file("PIRATE.DAT")), base::LockOutcome::Held);
    testing::internal::CaptureStderr();
    const int status = runProgram({"--export-csv", "out.csv"}, [](User&) {});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << err;
    // The whole text is compared, so the notice is the only thing said, and the status above stays
    // 0 because it is not an error.
    EXPECT_EQ(err,
              "brinekeg: PIRATE.DAT: in use by a running Brinekeg; its unsaved changes are not in the CSV\n");
    EXPECT_NE(home.read("out.csv").find("\r\nKraken,1.0,1,Utility,"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(home.file("PIRATE.DAT.lock")));  // the running program's, untouched
}

TEST_F(CommandLineRun, HelpAndVersionPrintOnStandardOutputAndStartNothing)
{
    struct Row {
        const char* option;
        const char* expected;  // a piece of the output
    };
    // Help is run twice because a row checks one piece of the output: first the usage line, then
    // that --desktop is mentioned.
    for (const Row& row : {Row{"--help", "Usage: brinekeg"}, Row{"--help", "--desktop"},
                           Row{"--version", "brinekeg 1.10\n"}}) {
        SCOPED_TRACE(row.option);
        testing::internal::CaptureStdout();
        const int status = runProgram({row.option}, [](User&) {});
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0);
        EXPECT_NE(out.find(row.expected), std::string::npos) << out;
        EXPECT_TRUE(pm::messageBoxLog().empty());
        // An option mistaken for a data file name could leave a file called "--help" or
        // "--version" behind.
        EXPECT_FALSE(std::filesystem::exists(home.file(row.option)));
    }
}

// Both streams are captured to show that the usage goes to standard error here, while --help
// prints it on standard output, and that the status is 2 rather than 0.
TEST_F(CommandLineRun, AnUnknownOptionPrintsTheUsageOnStandardErrorAndExits2)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = runProgram({"-x"}, [](User&) {});
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("unknown option '-x'"), std::string::npos) << err;
    EXPECT_NE(err.find("Usage: brinekeg"), std::string::npos) << err;
    EXPECT_EQ(out, "");
    EXPECT_TRUE(pm::messageBoxLog().empty());
    EXPECT_FALSE(std::filesystem::exists(home.file("-x")));
}

// Yes to the default booty gives the program something to save at Exit, so the file named "-x" is
// really written and its first line can be checked.
TEST_F(CommandLineRun, AfterTheEndOfOptionsAFileNamedLikeAnOptionIsTheCatalogue)
{
    const int status = runProgram({"--", "-x"}, [](User& user) {
        HWND frame = passStartupQuestions(user, MBID_YES);
        // Inside the lambda a failed ASSERT returns from the lambda only; the checks after
        // runProgram are still made.
        ASSERT_NE(frame, 0u);
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(home.read("-x").rfind("BRINEKEG\r\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(home.file("PIRATE.DAT")));
}

TEST_F(CommandLineRun, DesktopKeepsTheCatalogueInTheDataFolderMadeOnFirstUse)
{
    const std::string folder = home.file("data/brinekeg");
    // The folder must be absent beforehand, or the mode checked below would not be the one the
    // program gave it.
    ASSERT_FALSE(std::filesystem::exists(folder));
    const int status = runProgram({"--desktop"}, [](User& user) {
        HWND frame = passStartupQuestions(user, MBID_YES);
        ASSERT_NE(frame, 0u);
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    EXPECT_EQ(status, 0);
    struct stat info { };
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions: read,
    // write and search for the owner and nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(home.read("data/brinekeg/PIRATE.DAT").rfind("BRINEKEG\r\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(home.file("PIRATE.DAT")));
}

// Calls DesktopDataFolder directly and compares only the returned path; no program is run. An
// unset XDG_DATA_HOME and a relative one must give the same answer, built from HOME.
TEST_F(CommandLineRun, DesktopWithoutXdgDataHomeUsesTheHomesLocalShare)
{
    SavedEnvironment savedHome{"HOME"};
    setenv("HOME", home.file("user").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DesktopDataFolder(), home.file("user/.local/share/brinekeg"));
    setenv("XDG_DATA_HOME", "relative/data", 1);  // only an absolute one counts
    EXPECT_EQ(DesktopDataFolder(), home.file("user/.local/share/brinekeg"));
}
