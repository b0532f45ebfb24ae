// Opening drives by name, the drive count, and the disk requests' packets,
// against the test drive.
// Fields of the packed parameter blocks are compared by value (unary +): a
// reference to one may be misaligned.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>

#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/standard_formats.h"
#include "tests/platform/dos/drives/drive_requests.h"
#include "tests/support/drives/test_drive.h"

using namespace dos::drives;
using namespace dos_testing;

namespace {

// Sends DOS-style open, close, configuration and disk control calls to a test drive standing in
// for hardware. The drive table is shared by all these calls, so the fixture fills it with a
// single drive under A: before each test and empties it afterwards. Tests open a handle, pass
// packets through it and close it again, comparing the result codes with the state the drive
// itself reports. The last test swaps in back ends that throw, to see their exceptions turned into
// result codes.
class Devices : public ::testing::Test {
protected:
    void SetUp() override
    {
        drive = std::make_shared<TestDrive>(ParameterBlockOf(DefaultFormat()));
        SetDriveTable({{'A', drive}});
    }
    void TearDown() override { SetDriveTable({}); }

    // Shared with the drive table, so a test can look at the drive's state, counters and contents
    // behind the calls.
    std::shared_ptr<TestDrive> drive;
};

}  // namespace

TEST_F(Devices, OnlyAConfiguredDriveLetterOpensAndOnlyWithTheDirectAccessMode)
{
    struct Row {
        PCSZ name;
        ULONG mode;
        APIRET result;
    };
    // B: is a well-formed name without a drive, while "A:\\" and the paths are not drive names at
    // all, hence the two different errors. The last two rows use a good name, so only the mode can
    // be what is refused.
    const Row rows[] = {
        {"A:", DirectAccessMode, NO_ERROR},
        {"a:", DirectAccessMode, NO_ERROR},
        {"B:", DirectAccessMode, ERROR_INVALID_DRIVE},
        {"A:\\", DirectAccessMode, ERROR_INVALID_NAME},
        {"/dev/fd0", DirectAccessMode, ERROR_INVALID_NAME},
        {"PIRATE.DAT", DirectAccessMode, ERROR_INVALID_NAME},
        {"A:", DirectAccessMode & ~OPEN_FLAGS_DASD, ERROR_INVALID_PARAMETER},
        {"A:", (DirectAccessMode & ~OPEN_SHARE_DENYREADWRITE) | OPEN_SHARE_DENYNONE, ERROR_INVALID_PARAMETER},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HFILE handle = 0;
        ULONG action = 0;
        EXPECT_EQ(DosOpen(row.name, &handle, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS, row.mode,
                          nullptr),
                  row.result);
        if (row.result == NO_ERROR) {
            EXPECT_NE(handle, 0u);
            EXPECT_EQ(action, FILE_OPENED);
            EXPECT_EQ(DosClose(handle), NO_ERROR);
        }
    }
    // Holds after all rows: the successful opens were closed again, and no refused one left the
    // drive open.
    EXPECT_FALSE(drive->isOpen());
}

TEST_F(Devices, ADriveHeldCannotBeOpenedAgainAndClosingUnlocksIt)
{
    HFILE first = 0, second = 0;
    ASSERT_EQ(OpenDrive("A:", first), NO_ERROR);
    EXPECT_EQ(OpenDrive("A:", second), ERROR_DEVICE_IN_USE);
    ASSERT_EQ(Control(first, DSK_LOCKDRIVE), NO_ERROR);
    EXPECT_TRUE(drive->isLocked());
    // Closed while still locked, on purpose: the close has to release the lock itself, without a
    // separate unlock request.
    EXPECT_EQ(DosClose(first), NO_ERROR);
    EXPECT_FALSE(drive->isLocked());
    EXPECT_FALSE(drive->isOpen());
    // The handle is dead after the first close, for another close as well as for a disk request.
    EXPECT_EQ(DosClose(first), ERROR_INVALID_HANDLE);
    BIOSPARAMETERBLOCK scratch{};
    EXPECT_EQ(getParameters(first, scratch), ERROR_INVALID_HANDLE);

    // The drive can be opened again, so the refusal above came from the first handle and did not
    // outlast it.
    ASSERT_EQ(OpenDrive("A:", second), NO_ERROR);
    DosClose(second);
}

TEST_F(Devices, TheDriveCountIsTheNumberOfDrivesFromAOnWithoutAGap)
{
    BYTE count = 0;
    ASSERT_EQ(DosDevConfig(&count, DEVINFO_FLOPPY), NO_ERROR);
    EXPECT_EQ(count, 1);
    // The count runs from A: and stops at the first letter without a drive. A and C give 1; adding
    // B closes the gap and gives 3; taking A away gives 0, although B and C are still there.
    SetDrive('C', std::make_shared<TestDrive>(ParameterBlockOf(DefaultFormat())));
    DosDevConfig(&count, DEVINFO_FLOPPY);
    EXPECT_EQ(count, 1);  // C: follows a gap: only A: can be offered
    SetDrive('B', std::make_shared<TestDrive>(ParameterBlockOf(DefaultFormat())));
    DosDevConfig(&count, DEVINFO_FLOPPY);
    EXPECT_EQ(count, 3);
    SetDrive('A', nullptr);
    DosDevConfig(&count, DEVINFO_FLOPPY);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(DosDevConfig(&count, 5), ERROR_INVALID_PARAMETER);
}

TEST_F(Devices, AWholeTrackGoesOutAndComesBackThroughTheLayoutPacket)
{
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    BIOSPARAMETERBLOCK bpb{};
    ASSERT_EQ(getParameters(handle, bpb), NO_ERROR);
    EXPECT_EQ(+bpb.bytesPerSector, 512);
    // 80 cylinders * 2 heads * 18 sectors = 2880.
    EXPECT_EQ(+bpb.totalSectors, 2880);
    EXPECT_EQ(+bpb.sectorsPerTrack, 18);
    EXPECT_EQ(+bpb.heads, 2);
    EXPECT_EQ(+bpb.cylinders, 80);

    // One track: 18 sectors * 512 bytes = 9216.
    std::vector<BYTE> track(9216);
    for (std::size_t i = 0; i < track.size(); ++i)
        track[i] = static_cast<BYTE>(i * 7);
    // Cylinder 79 and head 1, both counted from 0, are the last of 80 and of 2.
    std::vector<BYTE> packet = layoutPacket(79, 1, 18, 512);
    // A header of 9 bytes and 18 table entries of 4 bytes: 9 + 72 = 81.
    EXPECT_EQ(packet.size(), 81u);
    ASSERT_EQ(WriteTrack(handle, packet, track.data(), 9216), NO_ERROR);
    std::vector<BYTE> back(9216);
    ASSERT_EQ(ReadTrack(handle, packet, back.data(), 9216), NO_ERROR);
    EXPECT_EQ(back, track);
    // The last track of the medium is its last 9216 bytes.
    std::vector<BYTE> contents = drive->contents();
    // Tracks lie cylinder by cylinder, head 0 before head 1. This one has index 79 * 2 + 1 = 159
    // and starts at 159 * 9216 = 1465344, which is the medium's 1474560 bytes less 9216.
    EXPECT_TRUE(std::equal(track.begin(), track.end(), contents.end() - 9216));

    // Part of the table: sectors 3 and 4 only, into a buffer of their size.
    auto* layout = reinterpret_cast<TRACKLAYOUT*>(packet.data());
    // firstSector is an index into the packet's table, counted from 0, so 2 means the third entry.
    // Its data starts 2 * 512 = 1024 bytes into the track, where the comparison below begins.
    layout->firstSector = 2;
    layout->sectorCount = 2;
    std::vector<BYTE> two(1024);
    ASSERT_EQ(ReadTrack(handle, packet, two.data(), 1024), NO_ERROR);
    EXPECT_TRUE(std::equal(two.begin(), two.end(), track.begin() + 1024));
    DosClose(handle);
}

TEST_F(Devices, PacketsTooShortForWhatTheyDescribeAreRefusedBeforeTheDriveSeesThem)
{
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    std::vector<BYTE> track(9216);
    std::vector<BYTE> packet = layoutPacket(0, 0, 18, 512);
    // Taken after the open, so that only reads caused by the packets below could change it.
    const ULONG requestsBefore = drive->count(Request::Read);

    // A table that ends before its last sector.
    std::vector<BYTE> shortPacket(packet.begin(), packet.end() - 4);
    EXPECT_EQ(ReadTrack(handle, shortPacket, track.data(), 9216), ERROR_INVALID_PARAMETER);
    // A buffer smaller than the sectors.
    EXPECT_EQ(ReadTrack(handle, packet, track.data(), 9215), ERROR_INVALID_PARAMETER);
    // An unknown command.
    packet[0] = 7;
    EXPECT_EQ(ReadTrack(handle, packet, track.data(), 9216), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(drive->count(Request::Read), requestsBefore);

    // The parameter block needs all its 36 bytes.
    BYTE command = DEVPARAMS_MEDIUM;
    ULONG commandLength = 1, dataLength = 0;
    BIOSPARAMETERBLOCK bpb{};
    // 35 is one byte short of the block. The two calls after it offer the full 36 bytes and change
    // only the category or the function, so each error has a single cause.
    EXPECT_EQ(DosDevIOCtl(handle, IOCTL_DISK, DSK_GETDEVICEPARAMS, &command, 16, &commandLength, &bpb, 35,
                          &dataLength),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(
        DosDevIOCtl(handle, 9, DSK_GETDEVICEPARAMS, &command, 16, &commandLength, &bpb, 36, &dataLength),
        ERROR_INVALID_CATEGORY);
    EXPECT_EQ(DosDevIOCtl(handle, IOCTL_DISK, 0x99, &command, 16, &commandLength, &bpb, 36, &dataLength),
              ERROR_INVALID_FUNCTION);
    DosClose(handle);
}

TEST_F(Devices, SetParametersChangesWhatTheDriveReportsAndFormatsWithThem)
{
    HFILE handle = 0;
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    // The 720K format has 9 sectors per track, half of the default's 18, so its total is 80 * 2 *
    // 9 = 1440. The values read back can therefore not be the old ones.
    const BIOSPARAMETERBLOCK dd = ParameterBlockOf(*FormatNamed("720K"));
    ASSERT_EQ(SetParameters(handle, dd), NO_ERROR);
    BIOSPARAMETERBLOCK now{};
    ASSERT_EQ(getParameters(handle, now), NO_ERROR);
    EXPECT_EQ(+now.sectorsPerTrack, 9);
    EXPECT_EQ(+now.totalSectors, 1440);
    std::vector<BYTE> packet = formatPacket(5, 1, 9, 2);
    EXPECT_EQ(formatTrack(handle, packet), NO_ERROR);
    // Differs from the accepted packet only in its last number, 3 instead of 2, so the sector size
    // alone is what gets it refused.
    std::vector<BYTE> wrongSize = formatPacket(5, 1, 9, 3);
    EXPECT_EQ(formatTrack(handle, wrongSize), ERROR_INVALID_PARAMETER);
    DosClose(handle);
}

namespace {

// A back end that fails by throwing, as a library call inside one may.
class ThrowingDrive : public Drive {
public:
    // With false the open succeeds, which is needed to reach the calls that throw later; with true
    // the open itself throws.
    explicit ThrowingDrive(bool throwOnOpen) : throwOnOpen_(throwOnOpen) { }
    APIRET open() override
    {
        if (throwOnOpen_)
            throw std::out_of_range("a number beyond the range");
        return NO_ERROR;
    }
    // Throws even on a drive that opened properly, so every close of such a handle meets an
    // exception.
    void close() override { throw std::runtime_error("closing failed"); }
    APIRET queryParameters(BIOSPARAMETERBLOCK&) override { throw std::bad_alloc(); }
    APIRET setParameters(const BIOSPARAMETERBLOCK&) override { return NO_ERROR; }
    APIRET readTrack(const TrackRequest&, BYTE*) override { throw std::runtime_error("read failed"); }
    APIRET writeTrack(const TrackRequest&, const BYTE*) override { return NO_ERROR; }
    APIRET formatTrack(const FormatRequest&) override { return NO_ERROR; }
    std::string describe() const override { return "throwing"; }

private:
    bool throwOnOpen_;
};

}  // namespace

// What a back end throws comes back as a result code: on a disk worker's
// thread an exception would end the process with the catalogue unsaved.
TEST_F(Devices, WhatABackEndThrowsComesBackAsAResultCode)
{
    // Replaces the fixture's table for this test; TearDown empties it as usual.
    SetDriveTable(
        {{'A', std::make_shared<ThrowingDrive>(false)}, {'B', std::make_shared<ThrowingDrive>(true)}});
    HFILE handle = 0;
    EXPECT_EQ(OpenDrive("B:", handle), ERROR_GEN_FAILURE);
    ASSERT_EQ(OpenDrive("A:", handle), NO_ERROR);
    BIOSPARAMETERBLOCK bpb{};
    // bad_alloc has a code of its own. The other exceptions thrown here, from the open and the
    // read, come back as ERROR_GEN_FAILURE.
    EXPECT_EQ(getParameters(handle, bpb), ERROR_NOT_ENOUGH_MEMORY);
    std::vector<BYTE> track(9216);
    std::vector<BYTE> packet = layoutPacket(0, 0, 18, 512);
    EXPECT_EQ(ReadTrack(handle, packet, track.data(), 9216), ERROR_GEN_FAILURE);
    // The back end's close throws, yet the caller sees success and the handle is given up;
    // otherwise the drive would stay held with no way to release it.
    EXPECT_EQ(DosClose(handle), NO_ERROR);
    EXPECT_EQ(DosClose(handle), ERROR_INVALID_HANDLE);  // closed all the same
}
