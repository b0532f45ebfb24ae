// The copy log as a copy run in the progress dialog leaves it: a line for
// every original read and every copy written, their checksums those of the
// disks, and a log that cannot be written stopping nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/folder_drive.h"
#include "platform/dos/drives/standard_formats.h"
#include "tests/duplicate/dialogs/copy_dialog_fixture.h"
#include "tests/support/scratch_home.h"

using namespace copy_dialog_testing;
using namespace dos::drives;

namespace {

void WriteFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// sha256sum's digest of a file, "" when it cannot be had.
std::string Sha256sumOf(const std::string& path)
{
    std::string digest;
    if (FILE* pipe = ::popen(("sha256sum '" + path + "' 2>/dev/null").c_str(), "r")) {
        char line[512] = {};
        if (std::fgets(line, sizeof line, pipe))
            digest.assign(line, 64);
        ::pclose(pipe);
    }
    return digest;
}

// Two originals in the A folder, the copies going to the B folder, which
// verifies.
class CopyLogRun : public CopyDialog {
protected:
    void SetUp() override
    {
        const StandardFormat& format = *FormatNamed("1.44M");
        std::filesystem::create_directories(home.file("A"));
        WriteFile(home.file("A/disk1.img"), Pattern(1474560, 1));
        WriteFile(home.file("A/disk2.img"), Pattern(1474560, 2));
        auto copies = std::make_shared<FolderDrive>(home.file("B"), format);
        copies->setVerifiesWrites(true);
        SetDriveTable({{'A', std::make_shared<FolderDrive>(home.file("A"), format)}, {'B', copies}});
        useEntry(2, 2);
        entry.version = "1.2";
    }

    ULONG copyEverything()
    {
        return runDialog([](User& user, HWND dialog) {
            for (const char* next : {"~Write", "~Write", "~Read", "~Write", "~Write", "~OK"})
                step(user, dialog, next);
            endWithOk(user, dialog);
        });
    }

    testing_support::ScratchHome home;
};

}  // namespace

// Each line names the file it was read from or written to, and the copies
// are named after the package, its version, the disk and the copy.
TEST_F(CopyLogRun, TwoDisksTwoCopiesLeaveSixLinesWithTheDisksChecksumsAndTheFilesTheyNamed)
{
    ASSERT_EQ(copyEverything(), DID_OK);
    const auto lines = LogLines(home.read("state/brinekeg/copies.log"));
    ASSERT_EQ(lines.size(), 6u);
    struct Row {
        const char* disk;
        const char* copy;
        const char* drive;  // the start of the drive field
        std::string image;  // whose checksum the line carries
        const char* verified;
    };
    const Row rows[] = {
        {"disk 1 of 2", "original", "A: folder ", home.file("A/disk1.img"), "-"},
        {"disk 1 of 2", "copy 1 of 2", "B: folder ",
         home.file("B/Monkey Island 1.2 - disk 1 of 2 - copy 1.img"), "verified"},
        {"disk 1 of 2", "copy 2 of 2", "B: folder ",
         home.file("B/Monkey Island 1.2 - disk 1 of 2 - copy 2.img"), "verified"},
        {"disk 2 of 2", "original", "A: folder ", home.file("A/disk2.img"), "-"},
        {"disk 2 of 2", "copy 1 of 2", "B: folder ",
         home.file("B/Monkey Island 1.2 - disk 2 of 2 - copy 1.img"), "verified"},
        {"disk 2 of 2", "copy 2 of 2", "B: folder ",
         home.file("B/Monkey Island 1.2 - disk 2 of 2 - copy 2.img"), "verified"},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Row& row = rows[i];
        const std::vector<std::string>& fields = lines[i];
        ASSERT_EQ(fields.size(), 10u);
        EXPECT_EQ(fields[1], entry.name.c_str());
        EXPECT_EQ(fields[2], row.disk);
        EXPECT_EQ(fields[3], row.copy);
        EXPECT_EQ(fields[4].rfind(row.drive, 0), 0u) << fields[4];
        EXPECT_EQ(fields[5], "80x2x18x512");
        const std::string expected = Sha256sumOf(row.image);
        ASSERT_EQ(expected.size(), 64u) << "sha256sum of " << row.image;
        EXPECT_EQ(fields[6], expected);
        EXPECT_EQ(fields[7], row.verified);
        EXPECT_EQ(fields[8], row.image) << "the file read or made";
    }
    EXPECT_NE(lines[0][6], lines[3][6]) << "the two disks are not alike";
}

TEST_F(CopyLogRun, ALogThatCannotBeWrittenStopsNoCopy)
{
    home.write("state-is-a-file", "");
    ::setenv("XDG_STATE_HOME", home.file("state-is-a-file").c_str(), 1);  // the scratch home puts it back
    testing::internal::CaptureStderr();
    const ULONG result = copyEverything();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, DID_OK);
    for (const char* copy :
         {"B/Monkey Island 1.2 - disk 1 of 2 - copy 1.img", "B/Monkey Island 1.2 - disk 1 of 2 - copy 2.img",
          "B/Monkey Island 1.2 - disk 2 of 2 - copy 1.img", "B/Monkey Island 1.2 - disk 2 of 2 - copy 2.img"})
        EXPECT_TRUE(std::filesystem::exists(home.file(copy))) << copy;
    std::size_t complaints = 0;
    for (std::size_t at = 0; (at = err.find("the copy log cannot be written", at)) != std::string::npos; ++at)
        ++complaints;
    EXPECT_EQ(complaints, 6u) << err;
}
