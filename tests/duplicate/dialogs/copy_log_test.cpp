// The copy log's lines, field by field, and what happens when the log cannot
// be written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "duplicate/dialogs/copy_log.h"
#include "platform/base/sha256.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/image_file_drive.h"
#include "platform/dos/drives/standard_formats.h"
#include "tests/support/drives/test_drive.h"
#include "tests/support/saved_environment.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

using namespace dos::drives;
using namespace std::chrono_literals;

namespace {

std::vector<std::string> FieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

class CopyLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        entry.name = "Sea\tChart \xAB";  // a tab no field may hold, and a code page 437 letter
        entry.diskCount = 2;
        job.entry = &entry;
        job.copies = 3;
        job.bpb = ParameterBlockOf(*FormatNamed("1.44M"));
        image.resize(1474560);
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<BYTE>(i * 7);
        // job borrows the vector's storage: a test may change bytes in image, and the next log
        // line then carries another checksum, but resizing it could leave this pointer dangling.
        job.image = image.data();
        SetDriveTable({{'A', std::make_shared<TestDrive>(job.bpb)}});
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override
    {
        SetDriveTable({});
        ::tzset();
    }

    testing_support::Watchdog watchdog{60s,
                                       "copy log"};  // a log that blocks its open must not hang the suite
    testing_support::ScratchHome home;
    testing_support::SavedEnvironment tz{"TZ"};
    SoftwareEntry entry{};
    CopyJob job{};
    std::vector<BYTE> image;
};

}  // namespace

TEST_F(CopyLog, ALineHoldsTenFieldsSeparatedByTabs)
{
    struct Row {
        const char* name;
        CopyLogEvent event;
        const char* zone;
        std::vector<std::string> fields;  // the checksum is left out
    };
    const std::string sha = platform::sha256Hex(image.data(), image.size());
    // The event's members here are the time in seconds, disk, copy, drive letter, the verified
    // flag and a path; copy 0 is the original. 86400 is one day after the epoch, hence 1970-01-02.
    // POSIX writes zones with the sign reversed, so CET-1 lies one hour east of UTC and the same
    // second reads 01:00:00+01:00. In the name the tab becomes a space and code page 437's AB
    // becomes the UTF-8 bytes C2 BD. A missing path gives "-".
    const Row rows[] = {
        {"the original of disk 1",
         {86400, 1, 0, 'A', FALSE, "/home/me/a.img"},
         "UTC",
         {"1970-01-02T00:00:00+00:00", "Sea Chart \xC2\xBD", "disk 1 of 2", "original", "A: test drive",
          "80x2x18x512", sha, "-", "/home/me/a.img", "-"}},
        {"a verified copy, the offset with a colon",
         {86400, 2, 3, 'A', TRUE},
         "CET-1",
         {"1970-01-02T01:00:00+01:00", "Sea Chart \xC2\xBD", "disk 2 of 2", "copy 3 of 3", "A: test drive",
          "80x2x18x512", sha, "verified", "-", "-"}},
        {"an incomplete copy, where it stopped",
         [] {
             // Tracks count head by head, two to a cylinder: after 41 whole tracks the next is
             // number 41 from zero, 41 / 2 = cylinder 20 and 41 % 2 = head 1. The incomplete flag
             // outranks the verified one, so the field reads "incomplete" and not "unverified".
             CopyLogEvent e{86400, 1, 2, 'A', FALSE, "/dev/fd0"};
             e.incomplete = true;
             e.tracksDone = 41;
             e.trackCount = 160;
             return e;
         }(),
         "UTC",
         {"1970-01-02T00:00:00+00:00", "Sea Chart \xC2\xBD", "disk 1 of 2", "copy 2 of 3", "A: test drive",
          "80x2x18x512", sha, "incomplete", "/dev/fd0",
          "41 of 160 tracks written, cut short at cylinder 20 head 1"}},
        {"an unverified copy to a drive no longer configured",
         {0, 1, 1, 'Q', FALSE},
         "UTC",
         {"1970-01-01T00:00:00+00:00", "Sea Chart \xC2\xBD", "disk 1 of 2", "copy 1 of 3",
          "Q:", "80x2x18x512", sha, "unverified", "-", "-"}},
    };
    // TZ takes effect for the C library at tzset, so both come before the line is made. Drive Q is
    // not in the table, which holds A alone, and its field ends after the colon.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ::setenv("TZ", row.zone, 1);
        ::tzset();
        EXPECT_EQ(FieldsOf(CopyLogLine(job, row.event)), row.fields);
    }
}

// The package name is converted from code page 437 but the path is not. C3 A9 is one letter in
// UTF-8; read as code page 437 it would be two characters and the logged path would no longer
// match the file's.
TEST_F(CopyLog, ADrivesPathKeepsItsOwnBytes)
{
    // File names are the file system's bytes (UTF-8 here), not code page 437.
    const std::string path = home.file("caf\xC3\xA9.img");
    SetDrive('B', std::make_shared<ImageFileDrive>(path));
    const std::vector<std::string> fields = FieldsOf(CopyLogLine(job, {0, 1, 1, 'B', FALSE}));
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(fields[4], "B: image " + path);
}

TEST_F(CopyLog, LinesAreAppendedToTheStateFolderWhichOnlyTheUserReads)
{
    ASSERT_EQ(CopyLogPath(), home.file("state/brinekeg/copies.log"));
    ASSERT_TRUE(LogCopyStep(job, {0, 1, 0, 'A', FALSE}));
    // Byte 5 goes from 35 to 34. The checksum is taken from job.image when the step is logged, so
    // the second line must carry the changed image's.
    image[5] ^= 1;  // another image, another checksum
    ASSERT_TRUE(LogCopyStep(job, {0, 1, 1, 'A', TRUE}));
    const std::string log = home.read("state/brinekeg/copies.log");
    std::istringstream lines(log);
    std::vector<std::vector<std::string>> read;
    for (std::string line; std::getline(lines, line);)
        read.push_back(FieldsOf(line));
    ASSERT_EQ(read.size(), 2u) << log;
    EXPECT_EQ(read[0][3], "original");
    EXPECT_EQ(read[1][3], "copy 1 of 3");
    EXPECT_NE(read[0][6], read[1][6]);
    EXPECT_EQ(read[1][6], platform::sha256Hex(image.data(), image.size()));
    EXPECT_EQ(log.back(), '\n');
    struct stat info { };
    ASSERT_EQ(::stat(home.file("state/brinekeg").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: 0700 lets the owner alone
    // enter the folder, 0600 lets the owner alone read and write the log.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(home.file("state/brinekeg/copies.log").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(CopyLog, ALogThatCannotBeWrittenIsSaidOnStandardError)
{
    struct Row {
        const char* name;
        const char* stateHome;  // under the scratch home
        void (*prepare)(const testing_support::ScratchHome& home);
    };
    // In the first row the folder for the log cannot be made beneath a file; in the second a
    // folder stands at the log's own name and cannot be opened for writing.
    const Row rows[] = {
        {"the state folder is a file", "state-file",
         [](const testing_support::ScratchHome& home) { home.write("state-file", "x"); }},
        {"copies.log is a folder", "state-dir",
         [](const testing_support::ScratchHome& home) {
             std::filesystem::create_directories(home.file("state-dir/brinekeg/copies.log"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.prepare(home);
        ::setenv("XDG_STATE_HOME", home.file(row.stateHome).c_str(), 1);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LogCopyStep(job, {0, 1, 0, 'A', FALSE}));
        const std::string err = testing::internal::GetCapturedStderr();
        // The system's reason after the colon differs between the rows, so the text is checked up
        // to it and again from the semicolon.
        EXPECT_NE(err.find("brinekeg: " + home.file(row.stateHome) +
                           "/brinekeg/copies.log: the copy log cannot "
                           "be written: "),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find("; the copy goes on\n"), std::string::npos) << err;
    }
}

namespace {

std::vector<std::vector<std::string>> LinesOf(const std::string& log)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        lines.push_back(FieldsOf(line));
    return lines;
}

// The FIFO's reading end, open while its row runs: a writer's open of the
// FIFO would then succeed at once.
int fifoReader = -1;

}  // namespace

// A FIFO, a symbolic link (to a file, or to nothing) or anything else but a
// plain file at the log's name is neither waited on nor written through: one
// line on standard error, and the copy goes on.
TEST_F(CopyLog, OnlyAPlainFileIsTheLogAndNothingElseIsWaitedOnOrWritten)
{
    struct Row {
        const char* name;
        void (*prepare)(const testing_support::ScratchHome& home);
        const char* why;  // at the end of the line on standard error
        void (*check)(const testing_support::ScratchHome& home);
    };
    const Row rows[] = {
        {"a FIFO without a reader",
         [](const testing_support::ScratchHome& home) {
             // A blocking open of a FIFO for writing waits until a reader comes. Here none does,
             // so such an open would hang until the fixture's watchdog steps in.
             ASSERT_EQ(::mkfifo(home.file("state/brinekeg/copies.log").c_str(), 0600), 0);
         },
         "it is no plain file", [](const testing_support::ScratchHome&) {}},
        {"a FIFO with a reader",
         [](const testing_support::ScratchHome& home) {
             ASSERT_EQ(::mkfifo(home.file("state/brinekeg/copies.log").c_str(), 0600), 0);
             // O_NONBLOCK lets the reading end open at once though no writer exists; without it
             // this thread would wait here for one.
             fifoReader = ::open(home.file("state/brinekeg/copies.log").c_str(), O_RDONLY | O_NONBLOCK);
             ASSERT_GE(fifoReader, 0);
         },
         "it is no plain file",
         [](const testing_support::ScratchHome&) {
             char byte = 0;
             // With nothing written, read gives 0 when no writer has the FIFO open, or -1 when one
             // does; 1 would mean a byte came through.
             EXPECT_LE(::read(fifoReader, &byte, 1), 0) << "the FIFO was written";
             ::close(fifoReader);
         }},
        {"a symbolic link to another file",
         [](const testing_support::ScratchHome& home) {
             home.write("elsewhere", "not the log\n");
             ASSERT_EQ(
                 ::symlink(home.file("elsewhere").c_str(), home.file("state/brinekeg/copies.log").c_str()),
                 0);
         },
         "it is a symbolic link",
         [](const testing_support::ScratchHome& home) {
             EXPECT_EQ(home.read("elsewhere"), "not the log\n");
         }},
        {"a symbolic link to nothing",
         [](const testing_support::ScratchHome& home) {
             // An open that creates the file and follows links would make "planted" here, which is
             // what the check looks for.
             ASSERT_EQ(
                 ::symlink(home.file("planted").c_str(), home.file("state/brinekeg/copies.log").c_str()), 0);
         },
         "it is a symbolic link",
         [](const testing_support::ScratchHome& home) {
             EXPECT_FALSE(std::filesystem::exists(home.file("planted")));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the previous row's object: mkfifo and symlink fail when the name is taken.
        // remove_all removes a link itself and not what it points to.
        std::filesystem::remove_all(home.file("state"));
        std::filesystem::create_directories(home.file("state/brinekeg"));
        row.prepare(home);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LogCopyStep(job, {0, 1, 0, 'A', FALSE}));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "brinekeg: " + home.file("state/brinekeg/copies.log") +
                           ": the copy log cannot be written: " + row.why + "; the copy goes on\n");
        row.check(home);
    }
}

// A crash can leave the last line without its line end: the next record
// still stands on a line of its own.
TEST_F(CopyLog, ALastLineWithoutItsLineEndIsEndedBeforeTheNextRecord)
{
    const std::string torn = "2026-12-24T13:05:09+00:00\tSea Chart\tdisk 1 of 2";
    home.write("state/brinekeg/copies.log", torn);
    ASSERT_TRUE(LogCopyStep(job, {0, 1, 0, 'A', FALSE}));
    const std::string log = home.read("state/brinekeg/copies.log");
    // rfind with position 0 matches at the start alone: the torn text stays as it was and gains a
    // line end. Without that the record would run on from "disk 1 of 2" and the log would hold one
    // line instead of two.
    EXPECT_EQ(log.rfind(torn + "\n", 0), 0u) << log;
    const auto lines = LinesOf(log);
    ASSERT_EQ(lines.size(), 2u) << log;
    EXPECT_EQ(lines[1].size(), 10u) << log;
    EXPECT_EQ(log.back(), '\n');
}

// A file system that takes only part of a record (full, or a size limit)
// keeps none of it: the log stays as it was, and the next record, once
// there is room, is a whole line of eight fields.
TEST_F(CopyLog, ARecordTheDiskTakesOnlyInPartIsTakenBackWhole)
{
    ASSERT_TRUE(LogCopyStep(job, {0, 1, 0, 'A', FALSE}));
    const std::string before = home.read("state/brinekeg/copies.log");

    // The kernel then writes up to the limit and says how much: a short write.
    struct rlimit saved { };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore {
    }, previous{};
    // Passing the file size limit raises SIGXFSZ, which by default ends the process; ignored, the
    // write fails with EFBIG instead and the test can see it.
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    struct rlimit small = saved;
    // Room for 20 bytes more, less than the 25 characters of the time stamp, so the limit falls
    // inside the record. The hard limit is left at its saved value, which lets the soft limit be
    // raised again below.
    small.rlim_cur = before.size() + 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    const bool logged = LogCopyStep(job, {0, 1, 1, 'A', TRUE});
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    ASSERT_EQ(::sigaction(SIGXFSZ, &previous, nullptr), 0);

    EXPECT_FALSE(logged);
    EXPECT_NE(err.find(": the copy log cannot be written: " + std::string(std::strerror(EFBIG))),
              std::string::npos)
        << err;
    // The 20 bytes that did fit must be gone again.
    EXPECT_EQ(home.read("state/brinekeg/copies.log"), before);

    // The record of copy 1 is not made up for later: the log goes from the original straight to
    // copy 2, two whole lines of ten fields.
    ASSERT_TRUE(LogCopyStep(job, {0, 1, 2, 'A', TRUE}));
    const auto lines = LinesOf(home.read("state/brinekeg/copies.log"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 10u);
    EXPECT_EQ(lines[1].size(), 10u);
    EXPECT_EQ(lines[1][3], "copy 2 of 3");
}
