// Every group of result codes the progress dialog tells apart, produced by
// the test drive, and the drive left unlocked and closed after each one.
#include <gtest/gtest.h>

#include <string>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "platform/dos/dos.h"
#include "tests/duplicate/workers/worker_fixture.h"
#include "tests/support/drives/drive_faults.h"

using namespace dos::drives;
using namespace drive_faults;
using namespace worker_testing;

namespace {

// Selects the thread function, the completion message, the drive under test and the kind of track
// fault, which therefore have to agree on its three values.
enum class Worker {
    Read,
    Write,
    Format
};

// One run of one worker. The faults go to the source for a read and to the target otherwise. An
// empty medium leaves the standard 1.44M disk in the target.
struct ResultRow {
    const char* group;  // the dialog's reaction to the code
    Worker worker;
    TestDriveFaults faults;  // on the worker's drive
    const char* medium;      // of the target, for a write or format
    APIRET result;
    ULONG tracks;  // progress messages before the result
};

// The fault at (cylinder, head): that track is the (2c + h + 1)th.
TestDriveFaults AtTrack(Worker worker, USHORT cylinder, USHORT head, APIRET rc)
{
    // Only the field of the row's own worker is filled, so the fault cannot strike in another kind
    // of request.
    TestDriveFaults f;
    const TrackFault fault{{cylinder, head}, rc};
    (worker == Worker::Read ? f.read : worker == Worker::Write ? f.write : f.format) = fault;
    return f;
}

// A track's progress is posted before the track is tried, so the failing one is counted: cylinder
// 40 head 1 gives 2 * 40 + 1 + 1 = 82, cylinder 5 head 1 gives 12. Failures at open, lock or
// parameters give 0. A protected disk stops a write at its first track but a format before any.
// The write with no fault at all fails because a 720K disk does not match the 1.44M original.
const ResultRow Rows[] = {
    // UM_READDONE
    {"read: drive busy", Worker::Read, Open(ERROR_DEVICE_IN_USE), "", ERROR_DEVICE_IN_USE, 0},
    {"read: drive busy", Worker::Read, Open(ERROR_ACCESS_DENIED), "", ERROR_ACCESS_DENIED, 0},
    {"read: drive busy", Worker::Read, Lock(ERROR_DRIVE_LOCKED), "", ERROR_DRIVE_LOCKED, 0},
    {"read: read error", Worker::Read, Open(ERROR_NOT_READY), "", ERROR_NOT_READY, 0},
    {"read: read error", Worker::Read, Parameters(ERROR_SECTOR_NOT_FOUND), "", ERROR_SECTOR_NOT_FOUND, 0},
    {"read: read error", Worker::Read, Parameters(ERROR_NOT_DOS_DISK), "", ERROR_NOT_DOS_DISK, 0},
    {"read: read error", Worker::Read, AtTrack(Worker::Read, 40, 1, ERROR_CRC), "", ERROR_CRC, 82},
    {"read: read error", Worker::Read, AtTrack(Worker::Read, 0, 0, ERROR_READ_FAULT), "", ERROR_READ_FAULT,
     1},
    {"read: unexpected", Worker::Read, AtTrack(Worker::Read, 7, 0, ERROR_GEN_FAILURE), "", ERROR_GEN_FAILURE,
     15},
    // UM_WRITEDONE
    {"write: drive busy", Worker::Write, Open(ERROR_DEVICE_IN_USE), "1.44M", ERROR_DEVICE_IN_USE, 0},
    {"write: drive busy", Worker::Write, Lock(ERROR_DRIVE_LOCKED), "1.44M", ERROR_DRIVE_LOCKED, 0},
    {"write: write error", Worker::Write, Open(ERROR_NOT_READY), "1.44M", ERROR_NOT_READY, 0},
    {"write: write error", Worker::Write, AtTrack(Worker::Write, 10, 0, ERROR_CRC), "1.44M", ERROR_CRC, 21},
    {"write: format offer", Worker::Write, {}, "720K", ERROR_BAD_FORMAT, 0},
    {"write: format offer", Worker::Write, Parameters(ERROR_SECTOR_NOT_FOUND), "1.44M",
     ERROR_SECTOR_NOT_FOUND, 0},
    {"write: format offer", Worker::Write, AtTrack(Worker::Write, 5, 1, ERROR_WRITE_FAULT), "1.44M",
     ERROR_WRITE_FAULT, 12},
    {"write: write-protected", Worker::Write, Protected(), "1.44M", ERROR_WRITE_PROTECT, 1},
    {"write: unexpected", Worker::Write, AtTrack(Worker::Write, 0, 1, ERROR_INVALID_PARAMETER), "1.44M",
     ERROR_INVALID_PARAMETER, 2},
    // UM_FORMATDONE
    {"format: done", Worker::Format, {}, "720K", NO_ERROR, 160},
    {"format: failed", Worker::Format, Protected(), "1.44M", ERROR_WRITE_PROTECT, 0},
    {"format: failed", Worker::Format, AtTrack(Worker::Format, 79, 1, ERROR_WRITE_FAULT), "720K",
     ERROR_WRITE_FAULT, 160},
    {"format: failed", Worker::Format, Open(ERROR_NOT_READY), "1.44M", ERROR_NOT_READY, 0},
};

PFNTHREAD ThreadOf(Worker worker)
{
    return worker == Worker::Read ? ReadWorker : worker == Worker::Write ? WriteWorker : FormatWorker;
}

ULONG DoneMessageOf(Worker worker)
{
    return worker == Worker::Read ? UM_READDONE : worker == Worker::Write ? UM_WRITEDONE : UM_FORMATDONE;
}

}  // namespace

// Adds nothing to the fixture; the class gives the test suite its name.
class ResultGroups : public WorkerRun { };

TEST_F(ResultGroups, EachGroupOfEveryStepIsReachedAndTheDriveIsLeftUnlockedAndClosed)
{
    for (const ResultRow& row : Rows) {
        SCOPED_TRACE(std::string(row.group) + ", result " + std::to_string(row.result));
        // The drives live through the whole loop, so the former row's faults and medium are undone
        // first. Otherwise a read fault left on the source would fail the readOriginal of a later
        // write row.
        source->setFaults({});
        target->setFaults({});
        target->insertMedium(MediumOf("1.44M"));
        // A write or format needs an image in the job. It is read before the row's faults are set,
        // so that they meet only the worker under test.
        if (row.worker != Worker::Read)
            readOriginal();
        if (*row.medium)
            target->insertMedium(MediumOf(row.medium));
        TestDrive& drive = row.worker == Worker::Read ? *source : *target;
        drive.setFaults(row.faults);
        // The drive's request list grows from row to row; this marks where the present row begins,
        // and the earlier part is erased below.
        const std::size_t requestsBefore = drive.requests().size();

        std::vector<RecordedMessage> messages = run(ThreadOf(row.worker));
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), message(DoneMessageOf(row.worker), MPFROMLONG(row.result)));
        EXPECT_EQ(messages.size(), row.tracks + 1);
        EXPECT_FALSE(drive.isOpen());
        EXPECT_FALSE(drive.isLocked());

        // An open that failed is not followed by an unlock or a close.
        std::vector<RequestRecord> requests = drive.requests();
        requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(requestsBefore));
        // The open fault alone decides this. A row that fails at the lock, the parameters or a
        // track has opened the drive, and must still end with an unlock and then a close.
        const bool opened = row.faults.open == NO_ERROR;
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.front().request, Request::Open);
        if (opened) {
            // Open, unlock and close are the least an opened drive can see; the check also keeps
            // size() - 2 from wrapping below zero.
            ASSERT_GE(requests.size(), 3u);
            EXPECT_EQ(requests[requests.size() - 2].request, Request::Unlock);
            EXPECT_EQ(requests.back().request, Request::Close);
        } else {
            EXPECT_EQ(requests.size(), 1u);
        }
    }
}
