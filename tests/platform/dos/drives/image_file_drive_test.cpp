// A raw image file as a drive, through the same requests the workers make.
// Fields of the packed parameter blocks are compared by value (unary +): a
// reference to one may be misaligned.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/dos/dos.h"
#include "platform/dos/drives/boot_sector.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/image_file_drive.h"
#include "platform/dos/drives/path_watch.h"
#include "platform/dos/drives/standard_formats.h"
#include "tests/platform/dos/drives/drive_requests.h"
#include "tests/support/fork_skip.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

using namespace dos::drives;
using namespace dos_testing;

namespace {

class ImageFile : public ::testing::Test {
protected:
    void SetUp() override { SetDriveTable({{'A', std::make_shared<ImageFileDrive>(image)}}); }
    void TearDown() override { SetDriveTable({}); }

    void writeImage(std::size_t bytes, BYTE fill = 0)
    {
        home.write("a.img", std::string(bytes, static_cast<char>(fill)));
    }
    std::string contents() const { return home.read("a.img"); }

    // The drive's answer to the parameter request, or the open's failure.
    APIRET parameters(BIOSPARAMETERBLOCK& bpb)
    {
        HFILE handle = 0;
        if (APIRET rc = OpenDrive("A:", handle))
            return rc;
        APIRET rc = getParameters(handle, bpb);
        DosClose(handle);
        return rc;
    }

    testing_support::ScratchHome home;
    std::string image = home.file("a.img");
};

}  // namespace

TEST_F(ImageFile, TheGeometryComesFromAValidBootSectorElseFromTheSize)
{
    BIOSPARAMETERBLOCK bpb{};
    writeImage(1474560);
    ASSERT_EQ(parameters(bpb), NO_ERROR);
    EXPECT_EQ(+bpb.cylinders, 80);
    EXPECT_EQ(+bpb.heads, 2);
    EXPECT_EQ(+bpb.sectorsPerTrack, 18);

    // A 720K disk's boot sector at the front of a 1.44M file.
    std::array<BYTE, 512> sector{};
    writeParameterBlockToBootSector(ParameterBlockOf(*FormatNamed("720K")), sector);
    std::string bytes(1474560, '\0');
    std::copy(sector.begin(), sector.end(), bytes.begin());
    home.write("a.img", bytes);
    ASSERT_EQ(parameters(bpb), NO_ERROR);
    EXPECT_EQ(+bpb.sectorsPerTrack, 9);
    EXPECT_EQ(+bpb.totalSectors, 1440);

    writeImage(163840);
    ASSERT_EQ(parameters(bpb), NO_ERROR);
    EXPECT_EQ(+bpb.cylinders, 40);
    EXPECT_EQ(+bpb.heads, 1);
    EXPECT_EQ(+bpb.sectorsPerTrack, 8);
}

TEST_F(ImageFile, MissingEmptyAndOddFilesAreAnEmptyDriveAnUnformattedDiskAndNoDiskWeKnow)
{
    BIOSPARAMETERBLOCK bpb{};
    EXPECT_EQ(parameters(bpb), ERROR_NOT_READY);
    writeImage(0);
    EXPECT_EQ(parameters(bpb), ERROR_SECTOR_NOT_FOUND);
    writeImage(1000);
    EXPECT_EQ(parameters(bpb), ERROR_NOT_DOS_DISK);
}

TEST_F(ImageFile, AFileAnotherProcessHoldsIsInUseUntilItLetsGo)
{
    writeImage(1474560);
    int other = open(image.c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    HFILE handle = 0;
    EXPECT_EQ(OpenDrive("A:", handle), ERROR_DEVICE_IN_USE);
    close(other);
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    // ... and while the drive holds it, the other process cannot have it.
    other = open(image.c_str(), O_RDONLY);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
    DosClose(handle);
}

TEST_F(ImageFile, AReadOnlyFileReadsButIsWriteProtected)
{
    writeImage(1474560, 0x11);
    chmod(image.c_str(), 0444);
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    std::vector<BYTE> track(9216);
    std::vector<BYTE> packet = layoutPacket(0, 0, 18, 512);
    EXPECT_EQ(ReadTrack(handle, packet, track.data(), 9216), NO_ERROR);
    EXPECT_EQ(track[0], 0x11);
    EXPECT_EQ(WriteTrack(handle, packet, track.data(), 9216), ERROR_WRITE_PROTECT);
    std::vector<BYTE> format = formatPacket(0, 0, 18, 2);
    EXPECT_EQ(formatTrack(handle, format), ERROR_WRITE_PROTECT);
    DosClose(handle);
    EXPECT_EQ(contents(), std::string(1474560, '\x11'));
}

TEST_F(ImageFile, TracksGoToTheirPlacesInTheFile)
{
    writeImage(737280);
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    std::vector<BYTE> track(4608, 0xA5);
    std::vector<BYTE> packet = layoutPacket(10, 1, 9, 512);
    ASSERT_EQ(WriteTrack(handle, packet, track.data(), 4608), NO_ERROR);
    EXPECT_EQ(contents(), std::string(737280, '\0'))
        << "the file stays as it was until the write is finished";
    ASSERT_EQ(Control(handle, DSK_FINISHWRITE), NO_ERROR);
    DosClose(handle);
    const std::string bytes = contents();
    const std::size_t at = (10 * 2 + 1) * 4608;
    EXPECT_EQ(bytes.substr(at, 4608), std::string(4608, '\xA5'));
    EXPECT_EQ(bytes.find('\xA5'), at);
    EXPECT_EQ(bytes.size(), 737280u);
}

TEST_F(ImageFile, FormattingGivesTheFileTheSetGeometryFilledWithF6)
{
    writeImage(1474560, 0x11);
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    const BIOSPARAMETERBLOCK dd = ParameterBlockOf(*FormatNamed("720K"));
    ASSERT_EQ(SetParameters(handle, dd), NO_ERROR);
    for (USHORT c = 0; c < 80; ++c)
        for (USHORT h = 0; h < 2; ++h) {
            std::vector<BYTE> packet = formatPacket(c, h, 9, 2);
            ASSERT_EQ(formatTrack(handle, packet), NO_ERROR) << c << "/" << h;
        }
    ASSERT_EQ(Control(handle, DSK_FINISHWRITE), NO_ERROR);
    DosClose(handle);
    EXPECT_EQ(contents(), std::string(737280, '\xF6'));

    // The drive reports the geometry it was given, in a later open too.
    BIOSPARAMETERBLOCK now{};
    ASSERT_EQ(parameters(now), NO_ERROR);
    EXPECT_EQ(+now.sectorsPerTrack, 9);
    EXPECT_EQ(+now.totalSectors, 1440);
}

// The geometry a format set lasts only while the file is as the drive left
// it: contents replaced in place (same inode, as `cat other.img > a.img`
// does) are a disk of their own, found again from their size and boot sector.
TEST_F(ImageFile, AFormatsGeometryEndsWhenTheFileIsReplacedInPlace)
{
    writeImage(0);
    const BIOSPARAMETERBLOCK dd = ParameterBlockOf(*FormatNamed("720K"));
    {
        HFILE handle = 0;
        ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
        ASSERT_EQ(SetParameters(handle, dd), NO_ERROR);
        for (USHORT c = 0; c < 80; ++c)
            for (USHORT h = 0; h < 2; ++h) {
                std::vector<BYTE> packet = formatPacket(c, h, 9, 2);
                ASSERT_EQ(formatTrack(handle, packet), NO_ERROR);
            }
        ASSERT_EQ(Control(handle, DSK_FINISHWRITE), NO_ERROR);
        DosClose(handle);
    }
    const ino_t inode = std::filesystem::exists(image) ? [&] {
        struct stat st;
        stat(image.c_str(), &st);
        return st.st_ino;
    }() : 0;
    {
        std::ofstream inPlace(image, std::ios::binary | std::ios::trunc);
        inPlace << std::string(1474560, '\x33');
    }
    struct stat st;
    ASSERT_EQ(stat(image.c_str(), &st), 0);
    ASSERT_EQ(st.st_ino, inode) << "the same file, new contents";
    BIOSPARAMETERBLOCK now{};
    ASSERT_EQ(parameters(now), NO_ERROR);
    EXPECT_EQ(+now.sectorsPerTrack, 18) << "the file's own size decides";
    EXPECT_EQ(+now.totalSectors, 2880);
}

// What the drive writes itself does not end it: a format of a geometry no
// size names (80 x 2 x 21) is still known after its own tracks went in.
TEST_F(ImageFile, AFormatsGeometryOutlivesTheDrivesOwnWrites)
{
    writeImage(0);
    BIOSPARAMETERBLOCK dmf = ParameterBlockOf(DefaultFormat());
    dmf.sectorsPerTrack = 21;
    dmf.totalSectors = 80 * 2 * 21;
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    ASSERT_EQ(SetParameters(handle, dmf), NO_ERROR);
    std::vector<BYTE> track(21 * 512, 0x44);
    for (USHORT c = 0; c < 80; ++c)
        for (USHORT h = 0; h < 2; ++h) {
            std::vector<BYTE> format = formatPacket(c, h, 21, 2);
            ASSERT_EQ(formatTrack(handle, format), NO_ERROR);
            std::vector<BYTE> layout = layoutPacket(c, h, 21, 512);
            ASSERT_EQ(WriteTrack(handle, layout, track.data(), static_cast<ULONG>(track.size())), NO_ERROR);
        }
    ASSERT_EQ(Control(handle, DSK_FINISHWRITE), NO_ERROR);
    DosClose(handle);
    BIOSPARAMETERBLOCK now{};
    ASSERT_EQ(parameters(now), NO_ERROR);
    EXPECT_EQ(+now.sectorsPerTrack, 21);
    EXPECT_EQ(std::filesystem::file_size(image), 80u * 2 * 21 * 512);
}

TEST_F(ImageFile, AnEmptyFileCanBeFormattedAndThenWritten)
{
    writeImage(0);
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    ASSERT_EQ(SetParameters(handle, ParameterBlockOf(DefaultFormat())), NO_ERROR);
    for (USHORT c = 0; c < 80; ++c)
        for (USHORT h = 0; h < 2; ++h) {
            std::vector<BYTE> packet = formatPacket(c, h, 18, 2);
            ASSERT_EQ(formatTrack(handle, packet), NO_ERROR);
        }
    ASSERT_EQ(Control(handle, DSK_FINISHWRITE), NO_ERROR);
    BIOSPARAMETERBLOCK bpb{};
    ASSERT_EQ(getParameters(handle, bpb), NO_ERROR);
    EXPECT_EQ(+bpb.totalSectors, 2880);
    DosClose(handle);
    EXPECT_EQ(std::filesystem::file_size(image), 1474560u);
}

// A 1.44M disk's boot sector at the front of a file cut to 720K: the disk is
// a 1.44M disk with its second half missing, and reading it fails there.
TEST_F(ImageFile, AFileShorterThanItsBootSectorSaysIsADamagedDiskNotASmallerOne)
{
    std::array<BYTE, 512> sector{};
    writeParameterBlockToBootSector(ParameterBlockOf(DefaultFormat()), sector);
    std::string bytes(737280, '\x5A');
    std::copy(sector.begin(), sector.end(), bytes.begin());
    home.write("a.img", bytes);

    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    BIOSPARAMETERBLOCK bpb{};
    ASSERT_EQ(getParameters(handle, bpb), NO_ERROR);
    EXPECT_EQ(+bpb.sectorsPerTrack, 18);
    EXPECT_EQ(+bpb.totalSectors, 2880);
    std::vector<BYTE> track(9216);
    APIRET rc = NO_ERROR;
    USHORT failedAt = 0;
    for (USHORT c = 0; c < bpb.cylinders && rc == NO_ERROR; ++c)
        for (USHORT h = 0; h < bpb.heads && rc == NO_ERROR; ++h) {
            std::vector<BYTE> packet = layoutPacket(c, h, 18, 512);
            rc = ReadTrack(handle, packet, track.data(), 9216);
            failedAt = c;
        }
    DosClose(handle);
    EXPECT_EQ(rc, ERROR_SECTOR_NOT_FOUND);
    EXPECT_EQ(failedAt, 40);  // 737,280 bytes hold cylinders 0 to 39
}

// What a boot sector claims is believed only up to the largest diskette
// unless the file really is that large: a damaged sector must not make the
// read worker allocate a vast image.
TEST_F(ImageFile, ABootSectorBeyondAnyDisketteCountsOnlyWhenTheFileHoldsIt)
{
    BIOSPARAMETERBLOCK huge = ParameterBlockOf(DefaultFormat());
    huge.totalSectors = 0;
    huge.largeTotalSectors = 65535u * 2 * 18;  // 65,535 cylinders
    std::array<BYTE, 512> sector{};
    writeParameterBlockToBootSector(huge, sector);
    std::string bytes(1474560, '\0');
    std::copy(sector.begin(), sector.end(), bytes.begin());
    home.write("a.img", bytes);
    BIOSPARAMETERBLOCK bpb{};
    ASSERT_EQ(parameters(bpb), NO_ERROR);
    EXPECT_EQ(+bpb.cylinders, 80);  // from the file's size
}

TEST_F(ImageFile, APipeOrAFolderInPlaceOfTheImageIsAnEmptyDriveAndNeverWaitedOn)
{
    testing_support::Watchdog watchdog{std::chrono::seconds(30), "opening a pipe"};
    struct Row {
        const char* name;
        void (*make)(const std::string& path);
    };
    const Row rows[] = {
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(image);
        row.make(image);
        HFILE handle = 0;
        EXPECT_EQ(OpenDrive("A:", handle), ERROR_NOT_READY);
    }
}

// The copy must be where the user looks: a write whose file was renamed away
// or replaced while it was written fails instead of reporting success.
TEST_F(ImageFile, AWriteWhoseFileNoLongerLiesAtThePathIsAWriteFault)
{
    struct Row {
        const char* name;
        void (*meddle)(const std::string& path);
    };
    const Row rows[] = {
        {"renamed away", [](const std::string& path) { std::filesystem::rename(path, path + ".old"); }},
        {"replaced by another file",
         [](const std::string& path) {
             std::ofstream(path + ".new", std::ios::binary) << std::string(1474560, '\0');
             std::filesystem::rename(path + ".new", path);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(image + ".old");
        writeImage(1474560);
        HFILE handle = 0;
        ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
        std::vector<BYTE> track(9216, 0x42);
        std::vector<BYTE> first = layoutPacket(0, 0, 18, 512);
        EXPECT_EQ(WriteTrack(handle, first, track.data(), 9216), NO_ERROR);
        row.meddle(image);
        std::vector<BYTE> second = layoutPacket(0, 1, 18, 512);
        EXPECT_EQ(WriteTrack(handle, second, track.data(), 9216), ERROR_WRITE_FAULT);
        std::vector<BYTE> format = formatPacket(1, 0, 18, 2);
        EXPECT_EQ(formatTrack(handle, format), ERROR_WRITE_FAULT);
        DosClose(handle);
    }
}

namespace {

namespace fs = std::filesystem;

// A 1.44M image in a folder of its own, `disks`, below the scratch home.
class ImageInAFolder : public ::testing::Test {
protected:
    ImageInAFolder() { home.write("disks/a.img", std::string(1474560, '\0')); }
    ~ImageInAFolder() override { SetDriveTable({}); }

    // One whole track written through the drive.
    APIRET writeTrack(HFILE handle, USHORT cylinder, USHORT head)
    {
        std::vector<BYTE> track(9216, 0x42);
        std::vector<BYTE> packet = layoutPacket(cylinder, head, 18, 512);
        return WriteTrack(handle, packet, track.data(), 9216);
    }

    testing_support::ScratchHome home;
    const std::string folder = home.file("disks");
};

struct PathChange {
    const char* name;
    const char* drivePath;  // below the scratch home
    void (*change)(const std::string& home);
    APIRET afterIt;         // the next write's result
};

const PathChange kPathChanges[] = {
    {"the file removed", "disks/a.img", [](const std::string& home) { fs::remove(home + "/disks/a.img"); },
     ERROR_WRITE_FAULT},
    {"its folder renamed away", "disks/a.img",
     [](const std::string& home) { fs::rename(home + "/disks", home + "/disks.old"); }, ERROR_WRITE_FAULT},
    {"its folder replaced by one holding a file of its name", "disks/a.img",
     [](const std::string& home) {
         fs::rename(home + "/disks", home + "/disks.old");
         fs::create_directory(home + "/disks");
         std::ofstream(home + "/disks/a.img", std::ios::binary) << std::string(1474560, '\0');
     },
     ERROR_WRITE_FAULT},
    {"a symbolic link on its path pointed elsewhere", "link/a.img",
     [](const std::string& home) {
         fs::create_directory(home + "/other");
         std::ofstream(home + "/other/a.img", std::ios::binary) << std::string(1474560, '\0');
         fs::remove(home + "/link");
         fs::create_directory_symlink(home + "/other", home + "/link");
     },
     ERROR_WRITE_FAULT},
    // Off the path as spelled: a folder the link leads through.
    {"a folder the symbolic link leads through moved away", "a/link/a.img",
     [](const std::string& home) {
         fs::rename(home + "/x/y", home + "/x/y.old");
         fs::create_directories(home + "/x/y/z");
         std::ofstream(home + "/x/y/z/a.img", std::ios::binary) << std::string(1474560, '\0');
     },
     ERROR_WRITE_FAULT},
    {"files beside it made, renamed and removed", "disks/a.img",
     [](const std::string& home) {
         std::ofstream(home + "/disks/b.img") << "b";
         fs::rename(home + "/disks/b.img", home + "/disks/c.img");
         fs::remove(home + "/disks/c.img");
         fs::create_directory(home + "/elsewhere");
     },
     NO_ERROR},
};

}  // namespace

// The file may go from its path in more ways than a rename of itself, and
// changes beside it must not be taken for one.
TEST_F(ImageInAFolder, AWriteAfterThePathChangesIsAWriteFaultOnlyWhenTheFileLeftIt)
{
    for (const PathChange& row : kPathChanges) {
        SCOPED_TRACE(row.name);
        fs::remove_all(home.file("disks.old"));
        fs::remove_all(home.file("other"));
        fs::remove_all(home.file("elsewhere"));
        fs::remove(home.file("link"));
        fs::remove_all(home.file("a"));
        fs::remove_all(home.file("x"));
        home.write("disks/a.img", std::string(1474560, '\0'));
        fs::create_directory_symlink(folder, home.file("link"));
        home.write("x/y/z/a.img", std::string(1474560, '\0'));
        fs::create_directories(home.file("a"));
        fs::create_directory_symlink(home.file("x/y/z"), home.file("a/link"));
        SetDriveTable({{'A', std::make_shared<ImageFileDrive>(home.file(row.drivePath))}});
        HFILE handle = 0;
        ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
        EXPECT_EQ(writeTrack(handle, 0, 0), NO_ERROR);
        row.change(home.path());
        EXPECT_EQ(writeTrack(handle, 0, 1), row.afterIt);
        EXPECT_EQ(writeTrack(handle, 1, 0), row.afterIt);  // and stays so
        DosClose(handle);
    }
}

// Two drives on files of one folder share what watches the folder: each
// sees only its own file go, and closing one leaves the other watched.
TEST_F(ImageInAFolder, TwoImagesInOneFolderEachSeeOnlyTheirOwnFileGo)
{
    home.write("disks/b.img", std::string(1474560, '\0'));
    SetDriveTable({{'A', std::make_shared<ImageFileDrive>(home.file("disks/a.img"))},
                   {'B', std::make_shared<ImageFileDrive>(home.file("disks/b.img"))}});
    HFILE a = 0, b = 0;
    ASSERT_EQ(OpenDrive("A:", a), NO_ERROR);
    ASSERT_EQ(OpenDrive("B:", b), NO_ERROR);
    fs::rename(home.file("disks/a.img"), home.file("disks/a.old"));
    EXPECT_EQ(writeTrack(b, 0, 0), NO_ERROR);
    EXPECT_EQ(writeTrack(a, 0, 0), ERROR_WRITE_FAULT);
    EXPECT_EQ(writeTrack(b, 0, 1), NO_ERROR);
    DosClose(a);
    EXPECT_EQ(writeTrack(b, 1, 0), NO_ERROR);
    fs::rename(home.file("disks/b.img"), home.file("disks/b.old"));
    EXPECT_EQ(writeTrack(b, 1, 1), ERROR_WRITE_FAULT);
    DosClose(b);
}

// The cheap answer is there to be had: a watched path nobody touches (the
// file written, others beside it made) is unchanged without being resolved
// again, and a rename is seen.
TEST_F(ImageInAFolder, AWatchedPathNobodyTouchesIsUnchangedUntilItsFileIsRenamed)
{
    const std::string path = home.file("disks/a.img");
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    PathWatch watch;
    if (!watch.watch(path, fd)) {
        ::close(fd);
        GTEST_SKIP() << "the scratch folder is on a file system whose changes may go unnoticed";
    }
    EXPECT_TRUE(watch.unchanged());
    std::vector<char> track(9216, 'x');
    ASSERT_EQ(::pwrite(fd, track.data(), track.size(), 0), 9216);
    EXPECT_TRUE(watch.unchanged());  // writing the file is no change to its path
    std::ofstream(path + ".new") << "beside";
    fs::rename(path + ".new", path + ".other");
    EXPECT_TRUE(watch.unchanged());  // nor is a file beside it coming and going
    fs::rename(path, path + ".old");
    EXPECT_FALSE(watch.unchanged());
    ::close(fd);
}

namespace {

// A process that writes `tracks` tracks of 0xEE to the image at `path` and
// is then killed, as by SIGKILL in the middle of a copy. Its process id.
pid_t KilledWhileWriting(const std::string& path, int tracks)
{
    const pid_t child = fork();
    if (child == 0) {
        SetDriveTable({{'K', std::make_shared<ImageFileDrive>(path)}});
        HFILE handle = 0;
        if (OpenDrive("K:", handle) != NO_ERROR)
            _exit(3);
        std::vector<BYTE> track(9216, 0xEE);
        for (int t = 0; t < tracks; ++t) {
            std::vector<BYTE> packet =
                layoutPacket(static_cast<USHORT>(t / 2), static_cast<USHORT>(t % 2), 18, 512);
            if (WriteTrack(handle, packet, track.data(), 9216) != NO_ERROR)
                _exit(4);
        }
        raise(SIGKILL);
        _exit(5);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    return child;
}

std::vector<std::string> HiddenFilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().front() == '.')
            names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace

// A write is made to a new file beside the image, which replaces it only
// after the last track: killed after 41 of 160 tracks, the old image is
// whole, and what the dead writer left beside it goes at the next open.
TEST_F(ImageFile, AWriteKilledPartWayLeavesTheOldFileWholeAndItsLeftoverGoesAtTheNextOpen)
{
    SKIP_WHERE_A_FORK_CANNOT_BE_FOLLOWED();
    writeImage(1474560, 0x11);
    const pid_t writer = KilledWhileWriting(image, 41);
    EXPECT_EQ(contents(), std::string(1474560, '\x11')) << "not a byte of the old disk changed";
    const std::vector<std::string> left = HiddenFilesIn(home.file(""));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind(".a.img.new-" + std::to_string(writer) + "-", 0), 0u) << left[0];

    BIOSPARAMETERBLOCK bpb{};
    ASSERT_EQ(parameters(bpb), NO_ERROR);
    EXPECT_TRUE(HiddenFilesIn(home.file("")).empty());
}

// Written whole and finished, the new file is the image, with the old
// file's permissions, and nothing is left beside it.
TEST_F(ImageFile, AFinishedWriteReplacesTheImageWholeWithItsPermissions)
{
    writeImage(1474560, 0x11);
    ASSERT_EQ(::chmod(image.c_str(), 0640), 0);
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    std::vector<BYTE> track(9216, 0xEE);
    for (USHORT c = 0; c < 80; ++c)
        for (USHORT h = 0; h < 2; ++h) {
            std::vector<BYTE> packet = layoutPacket(c, h, 18, 512);
            ASSERT_EQ(WriteTrack(handle, packet, track.data(), 9216), NO_ERROR);
            std::vector<BYTE> back(9216);
            ASSERT_EQ(ReadTrack(handle, packet, back.data(), 9216), NO_ERROR);
            ASSERT_EQ(back, track) << "a read-back sees what was written";
        }
    EXPECT_EQ(contents(), std::string(1474560, '\x11'));
    ASSERT_EQ(Control(handle, DSK_FINISHWRITE), NO_ERROR);
    DosClose(handle);
    EXPECT_EQ(contents(), std::string(1474560, '\xEE'));
    struct stat st;
    ASSERT_EQ(::stat(image.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_TRUE(HiddenFilesIn(home.file("")).empty());
}

// Tracks written and not yet finished are nowhere in the image; a read
// meanwhile sees each track as the write left it, the old image's where it
// wrote nothing; the finish keeps the old image's other tracks. The same
// whether the write is gathered in memory or, where every track is read
// back, goes to the new file track by track.
TEST_F(ImageFile, AWriteOfSomeTracksKeepsTheOldImagesOtherTracks)
{
    for (const bool verifies : {false, true}) {
        SCOPED_TRACE(verifies ? "read back from the file" : "gathered in memory");
        writeImage(1474560, 0x11);
        auto drive = std::make_shared<ImageFileDrive>(image);
        drive->setVerifiesWrites(verifies);
        SetDriveTable({{'A', drive}});
        HFILE handle = 0;
        ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
        const std::vector<BYTE> written(9216, 0xEE);
        for (USHORT c = 0; c < 5; ++c)
            for (USHORT h = 0; h < 2; ++h) {
                std::vector<BYTE> packet = layoutPacket(c, h, 18, 512);
                ASSERT_EQ(WriteTrack(handle, packet, written.data(), 9216), NO_ERROR);
            }
        std::vector<BYTE> back(9216);
        std::vector<BYTE> packet = layoutPacket(2, 0, 18, 512);
        ASSERT_EQ(ReadTrack(handle, packet, back.data(), 9216), NO_ERROR);
        EXPECT_EQ(back, written);
        packet = layoutPacket(50, 1, 18, 512);
        ASSERT_EQ(ReadTrack(handle, packet, back.data(), 9216), NO_ERROR);
        EXPECT_EQ(back, std::vector<BYTE>(9216, 0x11));
        EXPECT_EQ(contents(), std::string(1474560, '\x11')) << "nothing is in the image before the finish";
        ASSERT_EQ(Control(handle, DSK_FINISHWRITE), NO_ERROR);
        DosClose(handle);
        EXPECT_EQ(contents(), std::string(10 * 9216, '\xEE') + std::string(1474560 - 10 * 9216, '\x11'));
    }
}

namespace {

// The watches the process's notification instance holds, by their
// descriptors as the kernel lists them (a new watch gets a new one); empty
// when it holds none.
std::vector<int> InotifyWatches()
{
    std::vector<int> watches;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(fd.path(), error).string() != "anon_inode:inotify")
            continue;
        std::ifstream info("/proc/self/fdinfo/" + fd.path().filename().string());
        for (std::string line; std::getline(info, line);)
            if (line.rfind("inotify wd:", 0) == 0)
                watches.push_back(static_cast<int>(
                    std::strtol(line.c_str() + std::strlen("inotify wd:"), nullptr, 16)));  // printed in hex
    }
    std::sort(watches.begin(), watches.end());
    return watches;
}

}  // namespace

// A copy opens the drive once for every disk of its run: the watch set up at
// the first open serves them all while nothing happens to the path, and a
// change between two opens is still seen by the open after it.
TEST_F(ImageInAFolder, OneWatchServesEveryOpenOfTheSameFile)
{
    SetDriveTable({{'A', std::make_shared<ImageFileDrive>(home.file("disks/a.img"))}});
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    const std::vector<int> watches = InotifyWatches();
    if (watches.empty()) {
        DosClose(handle);
        GTEST_SKIP() << "the scratch folder is on a file system whose changes may go unnoticed";
    }
    EXPECT_EQ(writeTrack(handle, 0, 0), NO_ERROR);
    DosClose(handle);
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    EXPECT_EQ(InotifyWatches(), watches);
    EXPECT_EQ(writeTrack(handle, 0, 1), NO_ERROR);
    DosClose(handle);

    // Replaced while closed: the next open takes the new file, and watches it.
    home.write("disks/new.img", std::string(1474560, '\0'));
    fs::rename(home.file("disks/new.img"), home.file("disks/a.img"));
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    EXPECT_EQ(writeTrack(handle, 0, 0), NO_ERROR);
    fs::rename(home.file("disks/a.img"), home.file("disks/a.old"));
    EXPECT_EQ(writeTrack(handle, 0, 1), ERROR_WRITE_FAULT);
    DosClose(handle);

    // Back at its path, the file is watched again from the next open on.
    fs::rename(home.file("disks/a.old"), home.file("disks/a.img"));
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    EXPECT_EQ(writeTrack(handle, 1, 0), NO_ERROR);
    fs::remove(home.file("disks/a.img"));
    EXPECT_EQ(writeTrack(handle, 1, 1), ERROR_WRITE_FAULT);
    DosClose(handle);
}

namespace {

// What happens to the watched path before the watcher's own rename of a new
// file onto it (or, in the last row, instead of it).
struct BeforeOwnRename {
    const char* name;
    void (*meddle)(const std::string& home);
    bool renames;   // the watcher's own rename follows
    bool followed;  // the watch moves to the new file
};

const BeforeOwnRename kBeforeOwnRename[] = {
    {"nothing", [](const std::string&) {}, true, true},
    {"a file beside it made and removed",
     [](const std::string& home) {
         std::ofstream(home + "/disks/b.img") << "b";
         fs::remove(home + "/disks/b.img");
     },
     true, true},
    {"another file renamed onto its name",
     [](const std::string& home) {
         std::ofstream(home + "/disks/other.img") << "other";
         fs::rename(home + "/disks/other.img", home + "/disks/a.img");
     },
     true, false},
    {"its folder renamed away and back",
     [](const std::string& home) {
         fs::rename(home + "/disks", home + "/disks.away");
         fs::rename(home + "/disks.away", home + "/disks");
     },
     true, false},
    {"no rename at all", [](const std::string&) {}, false, false},
};

}  // namespace

// A write finishes by renaming its new file onto the path: the watch follows
// that file when the rename is all that happened to the path since its last
// look, and gives up (for the caller to set up anew) when anything else did.
// Followed, it still sees the path change.
TEST_F(ImageInAFolder, AWatchFollowsItsOwnRenameOntoThePathOnlyWhenNothingElseHappened)
{
    const std::string path = home.file("disks/a.img");
    for (const BeforeOwnRename& row : kBeforeOwnRename) {
        SCOPED_TRACE(row.name);
        fs::remove(home.file("disks/a.old"));
        home.write("disks/a.img", std::string(1474560, '\0'));
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        PathWatch watch;
        if (!watch.watch(path, fd)) {
            ::close(fd);
            GTEST_SKIP() << "the scratch folder is on a file system whose changes may go unnoticed";
        }
        ASSERT_TRUE(watch.unchanged());
        row.meddle(home.path());
        if (row.renames) {
            home.write("disks/.a.img.new", std::string(1474560, '\x77'));
            fs::rename(home.file("disks/.a.img.new"), path);
        }
        EXPECT_EQ(watch.followOwnRename(path), row.followed);
        EXPECT_EQ(watch.watching(), row.followed);
        if (row.followed) {
            EXPECT_TRUE(watch.unchanged());
            fs::rename(path, home.file("disks/a.old"));
            EXPECT_FALSE(watch.unchanged()) << "the new file's move is seen";
        }
        ::close(fd);
    }
}

// The drive's own finish: the folders' watches stay as they were, the file
// now at the path is watched, and its leaving the path fails the next write.
TEST_F(ImageInAFolder, AFinishedWriteKeepsTheFoldersWatchesAndSeesTheNewFileLeave)
{
    SetDriveTable({{'A', std::make_shared<ImageFileDrive>(home.file("disks/a.img"))}});
    const std::vector<int> others = InotifyWatches();  // folders high up may be watched already
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    const std::vector<int> watches = InotifyWatches();
    std::vector<int> own;
    std::set_difference(watches.begin(), watches.end(), others.begin(), others.end(),
                        std::back_inserter(own));
    if (own.empty()) {
        DosClose(handle);
        GTEST_SKIP() << "the scratch folder is on a file system whose changes may go unnoticed";
    }
    const int fileWatch = own.front();  // the file's own is the first the drive made
    EXPECT_EQ(writeTrack(handle, 0, 0), NO_ERROR);
    ASSERT_EQ(Control(handle, DSK_FINISHWRITE), NO_ERROR);
    const std::vector<int> after = InotifyWatches();
    std::vector<int> folders;
    std::remove_copy(watches.begin(), watches.end(), std::back_inserter(folders), fileWatch);
    EXPECT_EQ(after.size(), watches.size());
    EXPECT_TRUE(std::includes(after.begin(), after.end(), folders.begin(), folders.end()));
    EXPECT_FALSE(std::binary_search(after.begin(), after.end(), fileWatch)) << "the old file's watch went";
    EXPECT_EQ(writeTrack(handle, 0, 1), NO_ERROR);
    fs::rename(home.file("disks/a.img"), home.file("disks/a.old"));
    EXPECT_EQ(writeTrack(handle, 1, 0), ERROR_WRITE_FAULT);
    DosClose(handle);
}

// The path is resolved once an open while the watch has seen nothing of it.
// Once it has, it is resolved again: an image that became a link after the
// open (its file moved beside it and linked back) still has the file the
// link leads to replaced, and the link stays a link.
TEST_F(ImageInAFolder, AnImageThatBecameALinkAfterTheOpenStaysALinkAfterTheWrite)
{
    SetDriveTable({{'A', std::make_shared<ImageFileDrive>(home.file("disks/a.img"))}});
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    fs::rename(home.file("disks/a.img"), home.file("disks/real.img"));
    fs::create_symlink("real.img", home.file("disks/a.img"));
    for (USHORT c = 0; c < 80; ++c)
        for (USHORT h = 0; h < 2; ++h)
            ASSERT_EQ(writeTrack(handle, c, h), NO_ERROR);
    ASSERT_EQ(Control(handle, DSK_FINISHWRITE), NO_ERROR);
    DosClose(handle);
    EXPECT_TRUE(fs::is_symlink(home.file("disks/a.img")));
    EXPECT_EQ(home.read("disks/real.img"), std::string(1474560, '\x42'));
    EXPECT_TRUE(HiddenFilesIn(home.file("disks")).empty()) << "nothing left beside it";
}

// The image named through a symbolic link: the new file is made beside the
// file the link leads to and replaces that file, and the link stays a link.
TEST_F(ImageInAFolder, AWriteThroughALinkReplacesTheFileItLeadsToAndKeepsTheLink)
{
    home.write("disks/real.img", std::string(1474560, '\x11'));
    fs::create_directories(home.file("elsewhere"));
    fs::create_symlink(home.file("disks/real.img"), home.file("elsewhere/a.img"));
    SetDriveTable({{'A', std::make_shared<ImageFileDrive>(home.file("elsewhere/a.img"))}});
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    std::vector<BYTE> track(9216, 0x77);
    for (USHORT c = 0; c < 80; ++c)
        for (USHORT h = 0; h < 2; ++h) {
            std::vector<BYTE> packet = layoutPacket(c, h, 18, 512);
            ASSERT_EQ(WriteTrack(handle, packet, track.data(), 9216), NO_ERROR);
        }
    ASSERT_EQ(Control(handle, DSK_FINISHWRITE), NO_ERROR);
    DosClose(handle);
    EXPECT_TRUE(fs::is_symlink(home.file("elsewhere/a.img")));
    EXPECT_EQ(home.read("disks/real.img"), std::string(1474560, '\x77'));
    EXPECT_TRUE(HiddenFilesIn(home.file("disks")).empty()) << "nothing left beside it";
    EXPECT_EQ(std::distance(fs::directory_iterator(home.file("elsewhere")), {}), 1);
}
