// The USB floppy drive's back end on a real block device: a loop device over
// an image file stands in for the removable disk. Skipped where loop devices
// cannot be set up (no permission, no loop driver).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/usb_floppy_drive.h"
#include "tests/platform/dos/drives/drive_requests.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

using namespace dos::drives;
using namespace dos_testing;

namespace {

// Runs the drive through the platform's own calls against a block device the kernel provides. The
// fixture writes an image into a scratch directory, attaches a loop device to it and makes that
// device drive A; this must succeed before a test opens the drive. Each sector of the image is
// filled with its own number, so the data read shows where it came from. Afterwards the drive
// table is emptied first, then the loop device is detached, and the scratch directory goes last.
enum class LoopAccess { ReadWrite, ReadOnly };

// A loop device over a file, detached when it goes.
class LoopDevice {
public:
    static std::unique_ptr<LoopDevice> attach(const std::string& file, LoopAccess access)
    {
        // Tests run side by side may race for the same free device: try again.
        for (int attempt = 0; attempt < 8; ++attempt)
            if (auto loop = attachOnce(file, access))
                return loop;
        return nullptr;
    }

    // The object owns a descriptor and an attachment; a copy would detach and close them a second
    // time.
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;
    ~LoopDevice()
    {
        // Detaching goes through the descriptor, so it has to come before the close.
        if (attached_)
            ioctl(fd_, LOOP_CLR_FD, 0);  // only our own: a racing test may hold this number
        if (fd_ >= 0)
            close(fd_);
    }
    const std::string& path() const { return path_; }

private:
    static std::unique_ptr<LoopDevice> attachOnce(const std::string& file, LoopAccess access)
    {
        int control = open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        if (control < 0)
            return nullptr;
        // This only names a free device and does not reserve it. Another process can take the
        // number before LOOP_SET_FD below, which then fails; that is the race attach retries.
        int number = ioctl(control, LOOP_CTL_GET_FREE);
        close(control);
        if (number < 0)
            return nullptr;
        // From here the destructor cleans up, so the failure return below leaks no descriptor. The
        // constructor is private, which rules out std::make_unique.
        std::unique_ptr<LoopDevice> loop(new LoopDevice("/dev/loop" + std::to_string(number)));
        // The mode matters beyond this process: the kernel makes a loop device read-only when it
        // is attached from a descriptor without write access.
        const int mode = access == LoopAccess::ReadOnly ? O_RDONLY : O_RDWR;
        int backing = open(file.c_str(), mode | O_CLOEXEC);
        loop->fd_ = open(loop->path_.c_str(), mode | O_CLOEXEC);
        loop->attached_ = backing >= 0 && loop->fd_ >= 0 && ioctl(loop->fd_, LOOP_SET_FD, backing) == 0;
        // The kernel holds its own reference to the backing file once attached, so this descriptor
        // is no longer needed whether or not the attachment succeeded.
        if (backing >= 0)
            close(backing);
        if (!loop->attached_)
            return nullptr;
        if (access == LoopAccess::ReadOnly) {
            loop_info64 info{};
            ioctl(loop->fd_, LOOP_GET_STATUS64, &info);
            info.lo_flags |= LO_FLAGS_READ_ONLY;
            ioctl(loop->fd_, LOOP_SET_STATUS64, &info);
        }
        return loop;
    }

    explicit LoopDevice(std::string path) : path_(std::move(path)) {}
    std::string path_;
    int fd_ = -1;
    // Set only when this object's own LOOP_SET_FD succeeded.
    bool attached_ = false;
};

class UsbFloppy : public ::testing::Test {
protected:
    // A disk of `bytes` in the drive; false when no loop device can be had.
    bool insert(std::size_t bytes, LoopAccess access = LoopAccess::ReadWrite)
    {
        std::string content(bytes, '\0');
        // The number wraps at 256: sector 54 holds 54 throughout, but sector 256 holds 0 again.
        for (std::size_t i = 0; i < bytes; ++i)
            content[i] = static_cast<char>(i / 512);
        home.write("disk.img", content);
        loop = LoopDevice::attach(home.file("disk.img"), access);
        if (!loop)
            return false;
        SetDriveTable({{'A', std::make_shared<UsbFloppyDrive>(loop->path())}});
        return true;
    }
    // The table outlives the fixture object, so a drive left in it would still be there for the
    // next test.
    void TearDown() override { SetDriveTable({}); }

    testing_support::ScratchHome home;
    // Declared after home and so destroyed before it: the device lets go of the image before the
    // scratch directory is cleaned up.
    std::unique_ptr<LoopDevice> loop;
};

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper and the test would carry on.
#define INSERT_OR_SKIP(...)                                        \
    if (!insert(__VA_ARGS__))                                      \
        GTEST_SKIP() << "no loop device can be set up here";

}  // namespace

TEST_F(UsbFloppy, TheCapacityGivesTheGeometryAndTracksMoveToTheirPlaces)
{
    INSERT_OR_SKIP(1474560);
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    BIOSPARAMETERBLOCK bpb{};
    ASSERT_EQ(getParameters(handle, bpb), NO_ERROR);
    // Derived from the capacity alone: 1474560 / 512 = 2880 sectors, which the standard 1.44M
    // format lays out as 80 x 2 x 18.
    EXPECT_EQ(geometryOf(bpb), (Geometry{512, 18, 2, 80, 2880}));

    std::vector<BYTE> track(9216);
    std::vector<BYTE> packet = layoutPacket(1, 1, 18, 512);  // the fourth track: sectors 54 to 71
    ASSERT_EQ(ReadTrack(handle, packet, track.data(), 9216), NO_ERROR);
    EXPECT_EQ(track[0], 54);
    EXPECT_EQ(track[9215], 71);

    std::fill(track.begin(), track.end(), BYTE{0xC3});
    ASSERT_EQ(WriteTrack(handle, packet, track.data(), 9216), NO_ERROR);
    DosClose(handle);
    // Looks at the backing file, not through the drive, so the write must have reached it. The
    // fourth track starts at 3 x 9216 = 27648.
    EXPECT_EQ(home.read("disk.img").substr(3 * 9216, 9216), std::string(9216, '\xC3'));
}

TEST_F(UsbFloppy, ItCannotBeFormattedNorGivenAnotherGeometry)
{
    INSERT_OR_SKIP(737280);
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    BIOSPARAMETERBLOCK bpb{};
    ASSERT_EQ(getParameters(handle, bpb), NO_ERROR);
    EXPECT_EQ(SetParameters(handle, bpb), NO_ERROR);  // the geometry it has
    // The altered block is consistent in itself (80 x 2 x 18 = 2880), so the refusal is about
    // changing the geometry at all, not about bad numbers.
    BIOSPARAMETERBLOCK hd = bpb;
    hd.sectorsPerTrack = 18;
    hd.totalSectors = 2880;
    EXPECT_EQ(SetParameters(handle, hd), ERROR_NOT_SUPPORTED);
    std::vector<BYTE> packet = formatPacket(0, 0, 9, 2);
    EXPECT_EQ(formatTrack(handle, packet), ERROR_NOT_SUPPORTED);
    DosClose(handle);
}

TEST_F(UsbFloppy, HeldByAnotherOpenerItIsInUseAndAnOddCapacityIsNoDiskWeKnow)
{
    // 1000K is 2000 sectors, the size of no standard format. Opening still succeeds below; only
    // the question about parameters fails.
    INSERT_OR_SKIP(1000 * 1024);
    // O_EXCL without O_CREAT claims a block device on Linux, and a second exclusive open then
    // fails with EBUSY. The fixture's own descriptor makes no such claim and does not get in the
    // way.
    int other = open(loop->path().c_str(), O_RDONLY | O_EXCL | O_CLOEXEC);
    ASSERT_GE(other, 0);
    HFILE handle = 0;
    EXPECT_EQ(OpenDrive("A:", handle), ERROR_DEVICE_IN_USE);
    close(other);
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    BIOSPARAMETERBLOCK bpb{};
    EXPECT_EQ(getParameters(handle, bpb), ERROR_NOT_DOS_DISK);
    DosClose(handle);
}

TEST_F(UsbFloppy, AReadOnlyDiskReadsButIsWriteProtected)
{
    INSERT_OR_SKIP(1474560, LoopAccess::ReadOnly);
    HFILE handle = 0;
    // Opening must succeed although the device cannot be written; the protection shows only when a
    // write is tried.
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    std::vector<BYTE> track(9216);
    std::vector<BYTE> packet = layoutPacket(0, 0, 18, 512);
    EXPECT_EQ(ReadTrack(handle, packet, track.data(), 9216), NO_ERROR);
    EXPECT_EQ(WriteTrack(handle, packet, track.data(), 9216), ERROR_WRITE_PROTECT);
    DosClose(handle);
}

// The configured device path may hold anything: only a block device is
// opened, and a pipe there (even one nobody may write) is never waited on.
TEST_F(UsbFloppy, APipeOrAPlainFileAtTheDevicePathIsAnEmptyDrive)
{
    // Opening a pipe to read normally blocks until a writer appears, and none ever does here, so a
    // mistake would hang instead of failing.
    testing_support::Watchdog watchdog{std::chrono::seconds(30), "opening a pipe as a drive"};
    struct Row {
        const char* name;
        void (*make)(const std::string& path);
    };
    const Row rows[] = {
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a read-only pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0444), 0); }},
        {"a plain file", [](const std::string& path) { std::ofstream(path) << std::string(1474560, '\0'); }},
    };
    const std::string path = home.file("sdz");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // mkfifo fails if the path exists, so the previous row's file has to go first. On the
        // first pass there is nothing to remove, which is not an error.
        std::filesystem::remove(path);
        row.make(path);
        SetDriveTable({{'A', std::make_shared<UsbFloppyDrive>(path)}});
        HFILE handle = 0;
        EXPECT_EQ(OpenDrive("A:", handle), ERROR_NOT_READY);
    }
}
