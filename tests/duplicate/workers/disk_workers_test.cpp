// The three disk workers on test drives and image files: what they read,
// write and format, what they post, and how they leave the drive.
// Fields of the packed parameter blocks are compared by value (unary +): a
// reference to one may be misaligned.
#include <gtest/gtest.h>

#include <filesystem>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/image_file_drive.h"
#include "program_state/shell_state.h"
#include "tests/duplicate/workers/worker_fixture.h"
#include "tests/support/scratch_home.h"

using namespace dos::drives;
using namespace worker_testing;

namespace {

using Workers = WorkerRun;

// Each test runs one or more workers on the fixture's shared job and compares the messages they
// post with the exact list expected. The drives' records of requests then show what reached the
// disk, and the job shows what the worker left behind. ReadWorker fills the job with the parameter
// block, track layout and image that writing and formatting work from, so tests of those call
// readOriginal() first. The stop event outlasts a run and has to be reset before the next one that
// should go through. Counts of live memory blocks show whether the buffers of earlier reads were
// released.
std::vector<RecordedMessage> Only(const std::vector<RecordedMessage>& messages, ULONG msg)
{
    std::vector<RecordedMessage> out;
    for (const RecordedMessage& m : messages)
        if (m.msg == msg)
            out.push_back(m);
    return out;
}

void ExpectLeftClosedAndUnlocked(const TestDrive& drive)
{
    EXPECT_FALSE(drive.isOpen());
    EXPECT_FALSE(drive.isLocked());
}

}  // namespace

TEST_F(Workers, ReadingA144MOriginalMovesEightyCylindersOfTwoHeadsTrackByTrack)
{
    std::vector<RecordedMessage> messages = run(ReadWorker);
    // A whole run is one progress message for each of the 80 x 2 = 160 tracks and then the closing
    // message, 161 in all.
    EXPECT_EQ(messages, wholeRun(80, 2, UM_READDONE, NO_ERROR));

    EXPECT_EQ(+job.bpb.bytesPerSector, 512);
    EXPECT_EQ(+job.bpb.totalSectors, 2880);
    EXPECT_EQ(+job.bpb.sectorsPerTrack, 18);
    EXPECT_EQ(+job.bpb.heads, 2);
    EXPECT_EQ(+job.bpb.cylinders, 80);
    ASSERT_NE(job.image, nullptr);
    const auto* image = static_cast<const BYTE*>(job.image);
    EXPECT_EQ(std::vector<BYTE>(image, image + 1474560), source->contents());

    ASSERT_NE(job.layout, nullptr);
    // Sectors are numbered from 1 on a disk, so table entry 0 holds sector 1 and entry 17 holds
    // sector 18.
    for (USHORT i = 0; i < 18; ++i) {
        EXPECT_EQ(+job.layout->trackTable[i].sectorNumber, i + 1);
        EXPECT_EQ(+job.layout->trackTable[i].sectorSize, 512);
    }
    EXPECT_EQ(source->count(Request::Read), 160u);
    for (const RequestRecord& r : source->requests())
        if (r.request == Request::Read) {
            // The packet is a head of 9 bytes followed by 18 table entries of 4 bytes: 9 + 72 =
            // 81. The data of one track is 18 x 512 = 9216 bytes.
            EXPECT_EQ(r.packetLength, 81u);
            EXPECT_EQ(r.sectors, 18u);
            EXPECT_EQ(r.bytes, 9216u);
        }
    ExpectLeftClosedAndUnlocked(*source);
    EXPECT_EQ(job.readHandle, 0u);
    EXPECT_EQ(job.finished, 1u);
}

TEST_F(Workers, TheFrameOpensLocksUnlocksAndClosesInThatOrder)
{
    readOriginal();
    std::vector<Request> order;
    for (const RequestRecord& r : source->requests())
        if (r.request != Request::Read)
            order.push_back(r.request);
    // The reads are left out of the list, so what remains is the frame around them. The parameters
    // are queried under the lock, and the unlock comes before the close.
    EXPECT_EQ(order, (std::vector<Request>{Request::Open, Request::Lock, Request::QueryMediumChange,
                                           Request::QueryParameters, Request::Unlock, Request::Close}));
}

TEST_F(Workers, ATargetOfAnotherGeometryGives11BeforeAnythingIsWritten)
{
    readOriginal();
    // A 720K disk has 9 sectors to a track against the original's 18. The worker compares before
    // it moves data, so the result code is its only message.
    target->insertMedium(MediumOf("720K"));
    std::vector<RecordedMessage> messages = run(WriteWorker);
    EXPECT_EQ(messages, (std::vector<RecordedMessage>{message(UM_WRITEDONE, ERROR_BAD_FORMAT)}));
    EXPECT_EQ(target->count(Request::Write), 0u);
    ExpectLeftClosedAndUnlocked(*target);
    EXPECT_EQ(job.writeHandle, 0u);
}

TEST_F(Workers, AfterAFormatWithTheOriginalsGeometryTheWriteFindsMatchingParameters)
{
    readOriginal();
    target->insertMedium(MediumOf("720K"));
    std::vector<RecordedMessage> formatted = run(FormatWorker);
    EXPECT_EQ(formatted, wholeRun(80, 2, UM_FORMATDONE, NO_ERROR));
    // The format takes its geometry from the job, not from the disk in the drive: a 720K disk
    // comes out with 18 sectors to a track. That is why the write below is no longer refused.
    EXPECT_EQ(+target->medium().sectorsPerTrack, 18);
    for (const RequestRecord& r : target->requests())
        if (r.request == Request::Format) {
            EXPECT_EQ(r.sectors, 18u);
            EXPECT_EQ(r.packetLength, 81u);
        }
    EXPECT_EQ(target->count(Request::Format), 160u);

    std::vector<RecordedMessage> written = run(WriteWorker);
    EXPECT_EQ(written, wholeRun(80, 2, UM_WRITEDONE, NO_ERROR));
    EXPECT_EQ(target->contents(), source->contents());
    ExpectLeftClosedAndUnlocked(*target);
}

TEST_F(Workers, AStopBeforeTheFirstTrackTouchesNothingAndPostsNothing)
{
    readOriginal();
    const PFNTHREAD workers[] = {ReadWorker, WriteWorker, FormatWorker};
    for (PFNTHREAD worker : workers) {
        TestDrive& drive = worker == ReadWorker ? *source : *target;
        // The counts are taken anew for each worker, because readOriginal() has already read 160
        // tracks from the source, and the target serves both the write and the format.
        const ULONG tracksBefore =
            drive.count(Request::Read) + drive.count(Request::Write) + drive.count(Request::Format);
        const ULONG closesBefore = drive.count(Request::Close);
        postStop();
        EXPECT_TRUE(run(worker).empty());
        DosResetEventSem(stopEvent, nullptr);
        EXPECT_EQ(drive.count(Request::Read) + drive.count(Request::Write) + drive.count(Request::Format),
                  tracksBefore);
        // Opened, then unlocked and closed all the same.
        EXPECT_EQ(drive.count(Request::Close), closesBefore + 1);
        ExpectLeftClosedAndUnlocked(drive);
        // A run that was stopped leaves 0 here, while a read that went to its end leaves 1. With
        // no message posted, this is what tells the two apart.
        EXPECT_EQ(job.finished, 0u);
        EXPECT_EQ(job.readHandle, 0u);
        EXPECT_EQ(job.writeHandle, 0u);
    }
}

TEST_F(Workers, AStopDuringAReadEndsItAtTheNextTrackAndTheNextReadStartsAfresh)
{
    TestDriveFaults faults;
    // The stop comes after cylinder 3 head 1, which is track 3 x 2 + 1 = 7 counted from 0. Eight
    // tracks are therefore read, and the ninth is never asked for.
    faults.stopAfter = TrackPlace{3, 1};
    faults.stopEvent = stopEvent;
    source->setFaults(faults);
    const ULONG blocksBefore = dos::LiveMemoryBlocks();
    std::vector<RecordedMessage> messages = run(ReadWorker);
    EXPECT_EQ(Only(messages, UM_PROGRESS).size(), 8u);  // cylinders 0 to 3, both heads
    EXPECT_EQ(messages.size(), 8u);                     // and nothing else
    EXPECT_EQ(source->count(Request::Read), 8u);
    ExpectLeftClosedAndUnlocked(*source);
    EXPECT_EQ(job.finished, 0u);
    // What the read had built stays in the job.
    EXPECT_NE(job.image, nullptr);
    EXPECT_NE(job.layout, nullptr);
    EXPECT_EQ(+job.bpb.cylinders, 80);
    // The two blocks are the image and the layout.
    EXPECT_EQ(dos::LiveMemoryBlocks(), blocksBefore + 2);

    source->setFaults({});
    DosResetEventSem(stopEvent, nullptr);
    EXPECT_EQ(run(ReadWorker), wholeRun(80, 2, UM_READDONE, NO_ERROR));
    // A second read that kept the first one's buffers would leave four blocks here.
    EXPECT_EQ(dos::LiveMemoryBlocks(), blocksBefore + 2);  // the first read's buffers went
    const auto* image = static_cast<const BYTE*>(job.image);
    EXPECT_EQ(std::vector<BYTE>(image, image + 1474560), source->contents());
}

TEST_F(Workers, OriginalAndCopyInTheSameDriveWorkOneAfterTheOther)
{
    testing_support::ScratchHome home;
    const std::vector<BYTE> original = Pattern(737280);
    home.write("a.img", std::string(original.begin(), original.end()));
    // One drive serves as source and target, so the read has to unlock and close it before the
    // write can open it.
    SetDrive('A', std::make_shared<ImageFileDrive>(home.file("a.img")));
    useDrives('A', 'A');

    readOriginal();
    // Changing the file between the workers stands for changing disks. Zeros in it make sure that
    // the pattern found afterwards was written and is not left over from the original.
    home.write("a.img", std::string(737280, '\0'));  // the blank disk goes in
    EXPECT_EQ(run(WriteWorker), wholeRun(80, 2, UM_WRITEDONE, NO_ERROR));
    const std::string copy = home.read("a.img");
    EXPECT_EQ(std::vector<BYTE>(copy.begin(), copy.end()), original);
}

TEST_F(Workers, A2048ByteSectorSizeFormatsNothingAndReportsFailure)
{
    BIOSPARAMETERBLOCK large = MediumOf("720K");
    // Only the sector size is changed from a standard 720K disk. The read accepts it, and the
    // refusal comes from the format, with no progress message before it.
    large.bytesPerSector = 2048;
    source->insertMedium(large);
    readOriginal();
    std::vector<RecordedMessage> messages = run(FormatWorker);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].msg, UM_FORMATDONE);
    // The test asks for some failure code without fixing which one.
    EXPECT_NE(messages[0].mp1, 0u);
    EXPECT_EQ(target->count(Request::Format), 0u);
    ExpectLeftClosedAndUnlocked(*target);
}

TEST_F(Workers, AMediumWhoseTracksWouldRunPastTheImageIsRefusedBeforeAnyTrack)
{
    BIOSPARAMETERBLOCK inconsistent = MediumOf("1.44M");
    // An image sized by this total would hold 1000 x 512 = 512000 bytes, while the tracks would
    // fill 2880 x 512 = 1474560. The medium is refused before any buffer is allocated, hence the
    // null image and the unchanged block count.
    inconsistent.totalSectors = 1000;  // 80 x 2 x 18 would need 2880
    source->insertMedium(inconsistent);
    const ULONG blocksBefore = dos::LiveMemoryBlocks();
    std::vector<RecordedMessage> messages = run(ReadWorker);
    EXPECT_EQ(messages, (std::vector<RecordedMessage>{message(UM_READDONE, ERROR_BAD_FORMAT)}));
    EXPECT_EQ(source->count(Request::Read), 0u);
    EXPECT_EQ(job.image, nullptr);
    EXPECT_EQ(dos::LiveMemoryBlocks(), blocksBefore);
    ExpectLeftClosedAndUnlocked(*source);
}

TEST_F(Workers, AHundredReadsLeaveOneImageAndOneLayoutBehind)
{
    const ULONG blocksBefore = dos::LiveMemoryBlocks();
    for (int i = 0; i < 100; ++i) {
        std::vector<RecordedMessage> messages = run(ReadWorker);
        ASSERT_EQ(messages.size(), 161u);
        ASSERT_EQ(messages.back(), message(UM_READDONE, NO_ERROR));
        // The count is checked on every pass, so a leak ends the test at the first read that
        // causes it. Keeping the old buffers would add two blocks each time.
        ASSERT_EQ(dos::LiveMemoryBlocks(), blocksBefore + 2);
    }
    // The buffers of the last read stay with the job until they are freed here, which brings the
    // count back to where it began.
    FreeCopyBuffers(job);
    EXPECT_EQ(dos::LiveMemoryBlocks(), blocksBefore);
}
