// SaveCatalog: the exact layout, entries in view order, what a load reads
// back, and a previous file that survives every failed save.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "catalog/catalog_state.h"
#include "catalog/data_file.h"
#include "catalog/definition_tables.h"
#include "catalog/details_view.h"
#include "catalog/sort_orders.h"
#include "platform/base/atomic_file.h"
#include "platform/pm/pm.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "tests/catalog/catalog_environment.h"
#include "tests/support/other_user.h"
#include "tests/support/row_name.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using catalog_testing::CatalogEnvironment;
using catalog_testing::Fixture;
using catalog_testing::RecordsOf;
using catalog_testing::RunAnswering;
using testing_support::ScratchHome;
using base::ReplacementCalls;
using base::replacementCalls;
using base::systemReplacementCalls;

// The last line gets its CR LF as well, so a text built here can be compared with a whole file,
// final line end included.
std::string Crlf(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// The counts and the lines under them must agree: 5 disk types, 8 classes, 17 software types, and
// one %BLANKS number for each disk type. A disk type line is a name padded to 15 columns and two
// more characters; CD-ROM has 6, so 9 spaces come before the @@. The comparison is byte for byte,
// so a spelling changed here must change in what BuildDefaultCatalog makes too.
const std::string defaultCatalogue = Crlf({
    "BRINEKEG", "%VERSION=1.10",
    "%DISKTYPES=5", "3\xAB\" DD         @@", "3\xAB\" HD         @@", "5\xAC\" DD         @@", "5\xAC\" HD         @@",
    "CD-ROM         @@",
    "%CLASSES=8", "Admiral", "Captain", "Rental", "First Officer", "Commander", "Lieutennant", "Cabin Boy", "Landlover",
    "%SOFTWARETYPES=17", "Action Game", "Adventure Game", "Board Game", "Card Game", "Data", "Database",
    "Device Driver", "Diagnostics", "Engineering/Scientific", "Graphics", "Operating System", "Programming Tools",
    "Spreadsheet", "Telecommunications", "Utility", "War Game", "Word Processor",
    "%BLANKS=0,0,0,0,0", "%NUMENTRYS=0",
});

// Binary mode keeps the CR LF pairs untouched. A file that cannot be opened gives a marker text,
// so a comparison fails with something readable in the message.
std::string Read(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return "<missing>";
    }
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
        text.append(buffer, got);
    }
    std::fclose(f);
    return text;
}

// Looks at one level: a subfolder counts as one entry and its contents are not seen. A result of 1
// after a save shows that no second file was left beside the catalogue.
std::size_t FilesIn(const std::string& directory)
{
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        (void)entry;
        ++n;
    }
    return n;
}

class Writer : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the watchdog is running while
    // the others are set up and taken down.
    testing_support::Watchdog watchdog{60s, "data file writer"};
    ScratchHome home;
    CatalogEnvironment environment;
    // Built from home, which therefore has to be declared above it.
    std::string path = home.file("PIRATE.DAT");

    BOOL Load(const std::string& file)
    {
        BOOL result = FALSE;
        // The result leaves through the captured variable; it stays FALSE if the lambda is never
        // run.
        RunAnswering(MBID_OK, [&] { result = LoadCatalog(file.c_str()); });
        return result;
    }
    // Loads a fixture into a fresh catalogue.
    void Reload(const std::string& file)
    {
        // The view is emptied before the rest is reset, so a second Reload in the same test does
        // not add to the records of the first.
        catalog_testing::ClearView(detailsView);
        CatalogEnvironment::Reset();
        // A fatal assertion ends just this helper: the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(Load(file)) << file;
    }
    // replacementCalls is shared by the whole process. Putting the system's calls back here works
    // even when a test ends early at a fatal assertion, and keeps a broken step out of the next
    // test.
    void TearDown() override { replacementCalls = systemReplacementCalls; }
};

TEST_F(Writer, TheDefaultCatalogueIsWrittenInTheFileLayout)
{
    ASSERT_TRUE(BuildDefaultCatalog(hab));
    EXPECT_EQ(SaveCatalog(path.c_str(), detailsView), 0u);
    EXPECT_EQ(Read(path), defaultCatalogue);
}

// Fixtures written in the writer's layout, with their entries in sort order,
// come back byte for byte.
TEST_F(Writer, AFileInItsOwnLayoutIsWrittenBackByteForByte)
{
    for (PCSZ fixture : {"letters_outside_tables.dat", "long_blanks_line.dat", "lower_case_signature_and_version.dat"}) {
        Reload(Fixture(fixture));
        ASSERT_EQ(SaveCatalog(path.c_str(), detailsView), 0u) << fixture;
        std::string expected = Read(Fixture(fixture));
        if (std::string(fixture) == "lower_case_signature_and_version.dat") {
            // The signature and version are always the program's own.
            expected.replace(0, std::strlen("brinekeg\r\n%version=1.99"), "BRINEKEG\r\n%VERSION=1.10");
        }
        EXPECT_EQ(Read(path), expected) << fixture;
    }
}

TEST_F(Writer, WhatIsWrittenLoadsBackToTheSameCatalogue)
{
    Reload(Fixture("widest_texts.dat"));
    ASSERT_EQ(SaveCatalog(path.c_str(), detailsView), 0u);
    const std::string first = Read(path);
    // Reads back the file just written, so from here on the catalogue comes from the writer's
    // output and no longer from the fixture.
    Reload(path);
    EXPECT_EQ(definitionTables.diskTypeCount, 1);
    EXPECT_EQ(definitionTables.piracyClassCount, 2);
    // Slots are used from 1, so with a count of 1 the one disk type is in slot 1, not 0.
    EXPECT_EQ(definitionTables.diskTypes[1].blankStock, 999);
    ASSERT_EQ(entryCount, 1);
    const SoftwareEntry& e = *RecordsOf(detailsView)[0]->entry;
    // The long texts have to come back uncut: 80 characters of comment and 31 of run command.
    EXPECT_EQ(std::string(e.comment), std::string(80, 'M'));
    EXPECT_EQ(std::string(e.runCommand), std::string(31, 'R'));
    std::string again = home.file("AGAIN.DAT");
    ASSERT_EQ(SaveCatalog(again.c_str(), detailsView), 0u);
    // A second save of the reloaded catalogue must equal the first, which also covers the fields
    // not checked one by one above.
    EXPECT_EQ(Read(again), first);
}

TEST_F(Writer, EntriesFollowTheViewsItemOrder)
{
    Reload(Fixture("two_entries.dat"));
    sortOrder = 'D';  // Sea Chart is on disk type B, Kraken on C
    // The sort message is what moves the records; the save then follows the order it finds in the
    // view.
    WinSendMsg(detailsView, CM_SORTRECORD, reinterpret_cast<MPARAM>(&CompareRecords), 0);
    ASSERT_EQ(SaveCatalog(path.c_str(), detailsView), 0u);
    const std::string text = Read(path);
    EXPECT_LT(text.find("Sea Chart"), text.find("Kraken"));
    // An empty comment is an empty line.
    EXPECT_NE(text.find("KRAKEN" + std::string(62 - 31 - 6, ' ') + "\r\n\r\n"), std::string::npos);
}

TEST_F(Writer, ALineFeedInACommentBecomesASpaceInTheEntryToo)
{
    Reload(Fixture("two_entries.dat"));
    SoftwareEntry& e = *RecordsOf(detailsView)[1]->entry;
    // One line feed inside the text and one at its end: each turns into a single space, so the 10
    // characters stay 10. Left in the file, they would split the comment, which has one line to
    // itself.
    e.comment = "two\nlines\n";
    ASSERT_EQ(SaveCatalog(path.c_str(), detailsView), 0u);
    EXPECT_STREQ(e.comment, "two lines ");
    EXPECT_NE(Read(path).find("\r\ntwo lines \r\n"), std::string::npos);
}

TEST_F(Writer, ADiskTypeSlotThatATruncatedFileLeftUnfilledHasNoDrives)
{
    Reload(Fixture("disktypes_cut_short.dat"));
    ASSERT_EQ(SaveCatalog(path.c_str(), detailsView), 0u);
    // The count stays 3 and three lines follow it, so the file agrees with itself again. The two
    // unfilled slots give a blank padded name with nothing in the drive columns, not the @@ of the
    // default disk types.
    EXPECT_NE(Read(path).find("%DISKTYPES=3\r\nFloppy         AB\r\n               \r\n               \r\n%CLASSES=1"),
              std::string::npos);
}

TEST_F(Writer, ACountThatDisagreesWithTheRecordsGivesNineAndKeepsTheOldFile)
{
    home.write("PIRATE.DAT", "old catalogue");
    Reload(Fixture("two_entries.dat"));
    // The view holds two records, so a count of 3 cannot be written truthfully. The save answers 9
    // here, apart from the 8 it gives when the file itself cannot be written.
    entryCount = 3;
    EXPECT_EQ(SaveCatalog(path.c_str(), detailsView), 9u);
    EXPECT_EQ(Read(path), "old catalogue");
    EXPECT_EQ(FilesIn(home.path()), 1u);
    // The count matches the view again before the environment is taken down.
    entryCount = 2;
}

// Each step of putting the new file in place, made to fail in turn.
struct FailingStep {
    // Completes the failure messages and also gives the test row its name.
    PCSZ what;
    // Swaps a single call, so the steps before it do their real work and the save fails at a known
    // point.
    void (*breakIt)(ReplacementCalls&);
};

// Each replacement returns the failure value of the call it stands for, -1 or EOF, and sets errno.
// The one for fclose really closes the stream first, so no descriptor stays open. Failing writes
// have no row here; the file size limit further down brings them about.
const FailingStep failingSteps[] = {
    {"creating the new file", [](ReplacementCalls& c) { c.open = [](const char*, int, mode_t) { errno = ENOSPC; return -1; }; }},
    {"flushing the buffer", [](ReplacementCalls& c) { c.fflush = [](std::FILE*) { errno = ENOSPC; return EOF; }; }},
    {"syncing the file", [](ReplacementCalls& c) { c.fsync = [](int) { errno = EIO; return -1; }; }},
    {"keeping the permissions", [](ReplacementCalls& c) { c.fchmod = [](int, mode_t) { errno = EPERM; return -1; }; }},
    {"closing the file", [](ReplacementCalls& c) { c.fclose = [](std::FILE* f) { std::fclose(f); errno = EIO; return EOF; }; }},
    {"renaming it over the old one", [](ReplacementCalls& c) { c.rename = [](const char*, const char*) { errno = EXDEV; return -1; }; }},
};

class FailedSave : public Writer, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(FailedSave, GivesEightAndLeavesThePreviousFileWhole)
{
    // The old content is a catalogue with a tail, so neither a cut file nor a newly written
    // default one could pass for it.
    home.write("PIRATE.DAT", defaultCatalogue + "previous content");
    Reload(Fixture("two_entries.dat"));
    // Broken only after the old file and the catalogue are in place, so that the save alone meets
    // the failure.
    GetParam().breakIt(replacementCalls);
    // For the first row this also means that a full disk does not lead to rewriting the old file
    // in place, as a refused permission does in a later test.
    EXPECT_EQ(SaveCatalog(path.c_str(), detailsView), 8u) << GetParam().what;
    EXPECT_EQ(Read(path), defaultCatalogue + "previous content") << GetParam().what;
    EXPECT_EQ(FilesIn(home.path()), 1u) << "a new file was left behind when " << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedSave, ::testing::ValuesIn(failingSteps),
                         testing_support::RowNamedBy<&FailingStep::what>());

// Past the rename the new content is in place; that it may not survive a
// crash is still reported.
TEST_F(Writer, AFailedDirectorySyncGivesEightWithTheNewFileInPlace)
{
    ASSERT_TRUE(BuildDefaultCatalog(hab));
    replacementCalls.syncDirectory = [](const char*) { errno = EIO; return -1; };
    // Here 8 comes with the new content already in place, so a caller cannot take 8 to mean that
    // the old file is still there.
    EXPECT_EQ(SaveCatalog(path.c_str(), detailsView), 8u);
    EXPECT_EQ(Read(path), defaultCatalogue);
}

TEST_F(Writer, AWriteThatRunsOutOfRoomGivesEightAndLeavesThePreviousFileWhole)
{
    home.write("PIRATE.DAT", "previous content");
    Reload(Fixture("long_blanks_line.dat"));
    // The file size limit makes the writes themselves fail part-way.
    struct sigaction ignore {};
    struct sigaction old {};
    // By default SIGXFSZ ends the process. With the signal ignored, a write past the limit fails
    // with an error the save can report.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const ULONG result = SaveCatalog(path.c_str(), detailsView);
    // The limit holds for the whole process, so it is lifted before anything else is written or
    // checked. The signal handler follows after it, or a write in between could still end the test
    // run.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_EQ(result, 8u);
    EXPECT_EQ(Read(path), "previous content");
    EXPECT_EQ(FilesIn(home.path()), 1u);
}

TEST_F(Writer, ADirectoryThatDoesNotExistGivesEight)
{
    ASSERT_TRUE(BuildDefaultCatalog(hab));
    // The save does not create the missing folder.
    EXPECT_EQ(SaveCatalog(home.file("no such folder/PIRATE.DAT").c_str(), detailsView), 8u);
}

// A folder that takes no new file: a writable old file is rewritten in
// place, flushed, rather than the save refused.
TEST_F(Writer, AFolderThatTakesNoNewFileGetsTheWritableFileRewrittenInPlace)
{
    home.write("PIRATE.DAT", std::string(5000, 'o'));  // longer than the new content: it is cut
    struct stat before {};
    stat(path.c_str(), &before);
    ASSERT_TRUE(BuildDefaultCatalog(hab));
    // This replacement refuses every call, yet the save succeeds, so the rewrite in place has to
    // open the old file by another way.
    replacementCalls.open = [](const char*, int, mode_t) { errno = EACCES; return -1; };
    EXPECT_EQ(SaveCatalog(path.c_str(), detailsView), 0u);
    struct stat after {};
    stat(path.c_str(), &after);
    EXPECT_EQ(Read(path), defaultCatalogue);
    // A rename would bring in a file with another inode number, since the old file still holds its
    // own until then.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a new one";
    EXPECT_EQ(FilesIn(home.path()), 1u);
}

// The same with real permissions, as a user whom they bind: a folder of
// mode 0555 around a file of mode 0644.
TEST_F(Writer, AReadOnlyFolderGetsItsWritableFileRewrittenInPlace)
{
    home.write("ship/PIRATE.DAT", "previous content");
    const std::string inShip = home.file("ship/PIRATE.DAT");
    ASSERT_TRUE(BuildDefaultCatalog(hab));
    testing_support::giveToOtherUser(home.path(), true);
    // Without write permission on the folder no name can be added to it, while the file inside can
    // still be written by its owner.
    chmod(home.file("ship").c_str(), 0555);
    const testing_support::ChildOutcome child = testing_support::runAsOtherUser([&](std::string&) {
        // The save's result becomes the child's status, which is checked below.
        return static_cast<int>(SaveCatalog(inShip.c_str(), detailsView));
    });
    // The folder gets its write permission back so that its file can be removed again.
    chmod(home.file("ship").c_str(), 0755);
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(Read(inShip), defaultCatalogue);
    EXPECT_EQ(FilesIn(home.file("ship")), 1u);
}

// A write-protected file is not renamed over, whatever the folder allows.
TEST_F(Writer, AWriteProtectedFileIsNotReplaced)
{
    home.write("PIRATE.DAT", "previous content");
    ASSERT_TRUE(BuildDefaultCatalog(hab));
    testing_support::giveToOtherUser(home.path(), true);
    // A rename asks for write permission on the folder, not on the file it replaces, so the save
    // has to look at the file's own mode to refuse here.
    chmod(path.c_str(), 0444);
    const testing_support::ChildOutcome child = testing_support::runAsOtherUser([&](std::string&) {
        return static_cast<int>(SaveCatalog(path.c_str(), detailsView));
    });
    EXPECT_EQ(child.status, 8);
    EXPECT_EQ(Read(path), "previous content");
    struct stat info {};
    stat(path.c_str(), &info);
    // The mask drops the file type and keeps the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    EXPECT_EQ(FilesIn(home.path()), 1u);
}

// The new file has one fixed name: what a crash left there is overwritten,
// and nothing is left after the save.
TEST_F(Writer, WhatACrashLeftUnderTheNewFilesNameIsReplacedAndGone)
{
    home.write("PIRATE.DAT", "previous content");
    // Much longer than the new content, so a leftover that was overwritten but not cut would show
    // as a tail of z.
    home.write("PIRATE.DAT.new", std::string(100000, 'z'));
    ASSERT_TRUE(BuildDefaultCatalog(hab));
    ASSERT_EQ(SaveCatalog(path.c_str(), detailsView), 0u);
    EXPECT_EQ(Read(path), defaultCatalogue);
    EXPECT_EQ(FilesIn(home.path()), 1u);
}

TEST_F(Writer, TheOldFilesPermissionsAreKeptAndANewFileFollowsTheUmask)
{
    ASSERT_TRUE(BuildDefaultCatalog(hab));
    home.write("PIRATE.DAT", "old");
    // 0640 differs from the 0644 that a new file gets under the umask 022, so it shows that the
    // old mode was carried over.
    chmod(path.c_str(), 0640);
    ASSERT_EQ(SaveCatalog(path.c_str(), detailsView), 0u);
    struct stat info {};
    stat(path.c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // The umask belongs to the process; the old one is kept to be put back after the save.
    const mode_t mask = umask(022);
    const std::string fresh = home.file("NEW.DAT");
    ASSERT_EQ(SaveCatalog(fresh.c_str(), detailsView), 0u);
    umask(mask);
    stat(fresh.c_str(), &info);
    // The usual 0666 without the bits of 022 leaves 0644.
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(Writer, APipeInThePlaceOfTheFileIsNotReplaced)
{
    ASSERT_TRUE(BuildDefaultCatalog(hab));
    // Opening a pipe for writing normally waits until a reader comes, and there is none here. The
    // save has to answer without waiting; the watchdog is there if it hangs.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(SaveCatalog(path.c_str(), detailsView), 8u);
    struct stat info {};
    lstat(path.c_str(), &info);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(FilesIn(home.path()), 1u);
}

// Links are followed to the end of their chain, relative ones from their own
// folder, also to a file not there yet; every link stays a link.
TEST_F(Writer, AChainOfLinksEndingNowhereStaysAChainToTheNewFile)
{
    ASSERT_TRUE(BuildDefaultCatalog(hab));
    std::filesystem::create_directories(home.file("store/deep"));
    // Relative to store, this leads to store/deep/REAL.DAT. Taken from the home folder it would
    // lead to deep/REAL.DAT, which has no folder. The folders exist beforehand, the file does not.
    ASSERT_EQ(symlink("deep/REAL.DAT", home.file("store/hop").c_str()), 0);
    ASSERT_EQ(symlink("store/hop", path.c_str()), 0);
    ASSERT_EQ(SaveCatalog(path.c_str(), detailsView), 0u);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_TRUE(std::filesystem::is_symlink(home.file("store/hop")));
    EXPECT_EQ(Read(home.file("store/deep/REAL.DAT")), defaultCatalogue);
    // The new file is also made and renamed in the folder at the end of the chain, with nothing
    // left beside it.
    EXPECT_EQ(FilesIn(home.file("store/deep")), 1u);
}

TEST_F(Writer, ALoopOfLinksGivesEight)
{
    ASSERT_TRUE(BuildDefaultCatalog(hab));
    // A.DAT leads to B.DAT and back, so following the links must end in a failure, and not in
    // replacing one of them.
    ASSERT_EQ(symlink("B.DAT", home.file("A.DAT").c_str()), 0);
    ASSERT_EQ(symlink("A.DAT", home.file("B.DAT").c_str()), 0);
    EXPECT_EQ(SaveCatalog(home.file("A.DAT").c_str(), detailsView), 8u);
    EXPECT_TRUE(std::filesystem::is_symlink(home.file("A.DAT")));
}

TEST_F(Writer, ASymbolicLinkStaysALinkToTheNewContent)
{
    ASSERT_TRUE(BuildDefaultCatalog(hab));
    home.write("store/REAL.DAT", "old");
    // This link has an absolute target and a file already there, the other case beside the
    // relative chain above.
    ASSERT_EQ(symlink(home.file("store/REAL.DAT").c_str(), path.c_str()), 0);
    ASSERT_EQ(SaveCatalog(path.c_str(), detailsView), 0u);
    struct stat info {};
    // stat would follow the link and describe the file behind it, so lstat is needed to see the
    // link itself.
    lstat(path.c_str(), &info);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(Read(home.file("store/REAL.DAT")), defaultCatalogue);
}

}  // namespace
