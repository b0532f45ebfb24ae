// A folder as an autoloader: originals presented in name order, a blank disk
// where there are none, every completed copy left as the next numbered image.
// Fields of the packed parameter blocks are compared by value (unary +): a
// reference to one may be misaligned.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/folder_drive.h"
#include "platform/dos/drives/standard_formats.h"
#include "tests/platform/dos/drives/drive_requests.h"
#include "tests/support/fork_skip.h"
#include "tests/support/scratch_home.h"

using namespace dos::drives;
using namespace dos_testing;

namespace {

class Folder : public ::testing::Test {
protected:
    void useFolder(const StandardFormat& blanks = DefaultFormat())
    {
        drive = std::make_shared<FolderDrive>(home.file("disks"), blanks);
        SetDriveTable({{'A', drive}});
    }
    void TearDown() override { SetDriveTable({}); }

    // Opens the drive, reads or writes every track of the disk it holds and
    // closes it; `stopAfter` tracks when given. Returns the first failure.
    enum class Action {
        Read,
        Write
    };
    APIRET wholeDisk(Action action, BYTE fill, std::vector<BYTE>* read = nullptr,
                     ULONG stopAfter = 0xFFFFFFFF)
    {
        HFILE handle = 0;
        if (APIRET rc = OpenDrive("A:", handle))
            return rc;
        BIOSPARAMETERBLOCK bpb{};
        APIRET rc = getParameters(handle, bpb);
        const ULONG trackBytes = ULONG{bpb.sectorsPerTrack} * bpb.bytesPerSector;
        std::vector<BYTE> track(trackBytes, fill);
        ULONG done = 0;
        for (USHORT c = 0; c < bpb.cylinders && rc == NO_ERROR && done < stopAfter; ++c)
            for (USHORT h = 0; h < bpb.heads && rc == NO_ERROR && done < stopAfter; ++h, ++done) {
                std::vector<BYTE> packet = layoutPacket(c, h, bpb.sectorsPerTrack, bpb.bytesPerSector);
                if (action == Action::Read) {
                    rc = ReadTrack(handle, packet, track.data(), trackBytes);
                    if (read)
                        read->insert(read->end(), track.begin(), track.end());
                } else {
                    rc = WriteTrack(handle, packet, track.data(), trackBytes);
                }
            }
        DosClose(handle);
        return rc;
    }

    BYTE firstByte()
    {
        std::vector<BYTE> bytes;
        EXPECT_EQ(wholeDisk(Action::Read, 0, &bytes, 1), NO_ERROR);
        return bytes.empty() ? 0 : bytes[0];
    }

    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(home.file("disks")))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testing_support::ScratchHome home;
    std::shared_ptr<FolderDrive> drive;
};

}  // namespace

TEST_F(Folder, OriginalsArePresentedInNameOrderAndAWholeReadMovesOnWrappingAtTheEnd)
{
    home.write("disks/b-second.img", std::string(1474560, '\x02'));
    home.write("disks/a-first.IMA", std::string(1474560, '\x01'));
    home.write("disks/notes.txt", "not a disk");
    useFolder();
    EXPECT_EQ(drive->originals(), (std::vector<std::string>{"a-first.IMA", "b-second.img"}));

    EXPECT_EQ(firstByte(), 0x01);  // a part of a disk does not move the drive on
    EXPECT_EQ(wholeDisk(Action::Read, 0), NO_ERROR);
    EXPECT_EQ(firstByte(), 0x02);
    EXPECT_EQ(wholeDisk(Action::Read, 0), NO_ERROR);
    EXPECT_EQ(firstByte(), 0x01);
}

TEST_F(Folder, AnOriginalIsWriteProtected)
{
    home.write("disks/original.img", std::string(1474560, '\x01'));
    useFolder();
    EXPECT_EQ(wholeDisk(Action::Write, 0x55), ERROR_WRITE_PROTECT);
    EXPECT_EQ(home.read("disks/original.img"), std::string(1474560, '\x01'));
}

TEST_F(Folder, EachCompletedWriteLeavesTheNextNumberedCopyAndLoadsAFreshBlankDisk)
{
    useFolder();
    EXPECT_EQ(firstByte(), 0xF6);  // no originals: a blank, formatted disk
    ASSERT_EQ(wholeDisk(Action::Write, 0x31), NO_ERROR);
    ASSERT_EQ(wholeDisk(Action::Write, 0x32), NO_ERROR);
    EXPECT_EQ(files(), (std::vector<std::string>{"copy-0001.img", "copy-0002.img"}));
    EXPECT_EQ(home.read("disks/copy-0001.img"), std::string(1474560, '\x31'));
    EXPECT_EQ(home.read("disks/copy-0002.img"), std::string(1474560, '\x32'));
    // Copies are never taken for originals: the drive holds a blank disk again.
    EXPECT_EQ(firstByte(), 0xF6);
    EXPECT_EQ(drive->nextCopyName(), "copy-0003.img");
}

// Links planted where a copy is made, at the name a temporary once had
// (".copy-in-progress-" and the process id) and at the next copy's name,
// are never written through: their targets keep their bytes, and the copy
// is a plain file of its own under the next free name.
TEST_F(Folder, LinksPlantedWhereACopyIsMadeAreNeverWrittenThrough)
{
    home.write("victim", "keep me");
    home.write("disks/.keep", "");
    const std::string victim = home.file("victim");
    const std::string planted = home.file("disks/.copy-in-progress-" + std::to_string(::getpid()));
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), home.file("disks/copy-0001.img").c_str()), 0);
    useFolder();
    ASSERT_EQ(wholeDisk(Action::Write, 0x31), NO_ERROR);

    const std::string kept = home.read("victim");
    EXPECT_TRUE(kept == "keep me") << "the link's target now holds " << kept.size() << " bytes";
    struct stat copy { };
    ASSERT_EQ(::lstat(home.file("disks/copy-0002.img").c_str(), &copy), 0);
    EXPECT_TRUE(S_ISREG(copy.st_mode));
    EXPECT_EQ(copy.st_nlink, 1u);  // the temporary is gone
    EXPECT_TRUE(home.read("disks/copy-0002.img") == std::string(1474560, '\x31'));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(copy.st_mode & 0777, 0644u & ~mask);
    EXPECT_EQ(files(), (std::vector<std::string>{".copy-in-progress-" + std::to_string(::getpid()), ".keep",
                                                 "copy-0001.img", "copy-0002.img"}));
}

TEST_F(Folder, AWriteThatStopsHalfWayStaysOnTheSameDiskAndLeavesNoCopy)
{
    useFolder();
    ASSERT_EQ(wholeDisk(Action::Write, 0x44, nullptr, 10), NO_ERROR);
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(firstByte(), 0x44);  // the same, half-written disk
    ASSERT_EQ(wholeDisk(Action::Write, 0x45), NO_ERROR);
    EXPECT_EQ(files(), (std::vector<std::string>{"copy-0001.img"}));
}

TEST_F(Folder, BlankDisksHaveTheConfiguredCapacityAndAFormatGivesThemAnother)
{
    useFolder(*FormatNamed("720K"));
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    BIOSPARAMETERBLOCK bpb{};
    ASSERT_EQ(getParameters(handle, bpb), NO_ERROR);
    EXPECT_EQ(+bpb.sectorsPerTrack, 9);
    ASSERT_EQ(SetParameters(handle, ParameterBlockOf(DefaultFormat())), NO_ERROR);
    for (USHORT c = 0; c < 80; ++c)
        for (USHORT h = 0; h < 2; ++h) {
            std::vector<BYTE> packet = formatPacket(c, h, 18, 2);
            ASSERT_EQ(formatTrack(handle, packet), NO_ERROR);
        }
    DosClose(handle);
    ASSERT_EQ(wholeDisk(Action::Write, 0x66), NO_ERROR);
    EXPECT_EQ(std::filesystem::file_size(home.file("disks/copy-0001.img")), 1474560u);
    // The next blank disk has the configured capacity again.
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    ASSERT_EQ(getParameters(handle, bpb), NO_ERROR);
    EXPECT_EQ(+bpb.sectorsPerTrack, 9);
    DosClose(handle);
}

// The numbers already in the folder decide the next copy's name. One that no
// number can follow refuses the write before any track, and a number never
// wraps round to a name that would be taken for an original.
TEST_F(Folder, CopyNumbersGoOnFromTheHighestAndNeverWrap)
{
    struct Row {
        const char* name;
        std::vector<std::string> copies;  // already in the folder
        std::optional<std::string> next;
        APIRET write;
    };
    const Row rows[] = {
        {"after the highest", {"copy-0009.img", "copy-0010.img"}, "copy-0011.img", NO_ERROR},
        {"past four digits", {"copy-9999.img"}, "copy-10000.img", NO_ERROR},
        {"one below the largest number",
         {"copy-18446744073709551614.img"},
         "copy-18446744073709551615.img",
         NO_ERROR},
        {"the largest number", {"copy-18446744073709551615.img"}, std::nullopt, ERROR_DISK_FULL},
        {"beyond any number", {"copy-18446744073709551616.img"}, std::nullopt, ERROR_DISK_FULL},
        {"far beyond, beside small ones",
         {"copy-0001.img", "copy-999999999999999999999999.img"},
         std::nullopt,
         ERROR_DISK_FULL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(home.file("disks"));
        for (const std::string& copy : row.copies)
            home.write("disks/" + copy, "an earlier copy");
        useFolder();
        EXPECT_TRUE(drive->originals().empty());
        EXPECT_EQ(drive->nextCopyName(), row.next);
        const std::vector<std::string> before = files();
        EXPECT_EQ(wholeDisk(Action::Write, 0x77), row.write);
        std::vector<std::string> expected = before;
        if (row.next) {
            expected.push_back(*row.next);
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(files(), expected);
    }
}

// A copy half made by a process that died (SIGKILL between the temporary
// and its link) is removed when the drive is next opened; one of this
// process, one of a process still running, and a link under such a name
// are left alone.
TEST_F(Folder, LeftoverCopiesOfProcessesThatNoLongerRunGoWhenTheDriveIsOpened)
{
    SKIP_WHERE_A_FORK_CANNOT_BE_FOLLOWED();
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const std::string stem = ".copy-in-progress-";
    const std::string dead = stem + std::to_string(gone) + "-0123456789abcdef";
    const std::string mine = stem + std::to_string(getpid()) + "-0123456789abcdef";
    const std::string living = stem + std::to_string(getppid()) + "-0123456789abcdef";
    const std::string link = stem + std::to_string(gone) + "-fedcba9876543210";
    home.write("disks/" + dead, std::string(1474560, '\x42'));
    home.write("disks/" + mine, "x");
    home.write("disks/" + living, "x");
    home.write("elsewhere", "keep");
    std::filesystem::create_symlink(home.file("elsewhere"), home.file("disks/" + link));
    useFolder();
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    DosClose(handle);
    EXPECT_FALSE(std::filesystem::exists(home.file("disks/" + dead)));
    EXPECT_TRUE(std::filesystem::exists(home.file("disks/" + mine)));
    EXPECT_TRUE(std::filesystem::exists(home.file("disks/" + living)));
    EXPECT_TRUE(std::filesystem::is_symlink(home.file("disks/" + link)));
    EXPECT_EQ(home.read("elsewhere"), "keep");
}

namespace {

// Opens the folder drive, says what the copy is, writes every track of the
// blank disk with `fill` and closes it.
APIRET WriteNamedCopy(const std::string& title, BYTE fill)
{
    HFILE handle = 0;
    if (APIRET rc = OpenDrive("A:", handle))
        return rc;
    BYTE parameter = 0;
    ULONG parameterLength = 1, dataLength = static_cast<ULONG>(title.size());
    APIRET rc = DosDevIOCtl(handle, IOCTL_DISK, DSK_NAMECOPY, &parameter, 1, &parameterLength,
                            const_cast<char*>(title.data()), dataLength, &dataLength);
    std::vector<BYTE> track(9216, fill);
    for (USHORT c = 0; c < 80 && rc == NO_ERROR; ++c)
        for (USHORT h = 0; h < 2 && rc == NO_ERROR; ++h) {
            std::vector<BYTE> packet = layoutPacket(c, h, 18, 512);
            rc = WriteTrack(handle, packet, track.data(), 9216);
        }
    DosClose(handle);
    return rc;
}

}  // namespace

// A copy told what it is gets a name after it that any file system takes:
// no '/', no control characters, no leading dot that would hide it.
TEST_F(Folder, ACopyIsNamedAfterWhatItIsInAPortableName)
{
    struct Row {
        const char* name;
        std::string title;
        std::string file;
    };
    const Row rows[] = {
        {"plain", "Sea Word 5.1 - disk 1 of 2 - copy 1", "Sea Word 5.1 - disk 1 of 2 - copy 1.img"},
        {"a slash", "AC/DC Tools 2.0 - disk 1 of 1 - copy 1", "AC-DC Tools 2.0 - disk 1 of 1 - copy 1.img"},
        {"leading dots", "..hidden - disk 1 of 1 - copy 1", "__hidden - disk 1 of 1 - copy 1.img"},
        {"a tab and a question mark", "Tab\there? - disk 1 of 1 - copy 1",
         "Tab_here_ - disk 1 of 1 - copy 1.img"},
        {"UTF-8 kept", "Caf\xC3\xA9 - disk 1 of 1 - copy 1", "Caf\xC3\xA9 - disk 1 of 1 - copy 1.img"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(home.file("disks"));
        useFolder();
        ASSERT_EQ(WriteNamedCopy(row.title, 0x5A), NO_ERROR);
        EXPECT_EQ(files(), (std::vector<std::string>{row.file}));
        EXPECT_EQ(drive->mediumName(), home.file("disks/" + row.file));
    }
}

TEST_F(Folder, ANamedCopyNeverOverwritesAFileAndIsNeverPresentedAsAnOriginal)
{
    const std::string title = "Sea Word 5.1 - disk 1 of 2 - copy 1";
    home.write("disks/" + title + ".img", "someone else's");
    useFolder();
    ASSERT_EQ(WriteNamedCopy(title, 0x11), NO_ERROR);
    ASSERT_EQ(WriteNamedCopy(title, 0x22), NO_ERROR);
    EXPECT_EQ(files(), (std::vector<std::string>{title + " (2).img", title + " (3).img", title + ".img"}));
    EXPECT_EQ(home.read("disks/" + title + ".img"), "someone else's");
    EXPECT_EQ(home.read("disks/" + title + " (3).img"), std::string(1474560, '\x22'));
    EXPECT_TRUE(drive->originals().empty()) << "copies, not originals";

    const std::string longTitle = std::string(300, 'x') + " - disk 1 of 1 - copy 1";
    ASSERT_EQ(WriteNamedCopy(longTitle, 0x33), NO_ERROR);
    for (const std::string& name : files())
        EXPECT_LE(name.size(), 255u) << name;
}
