/*
 * Builds a copy job together with the state outside it that a run depends on: the progress window,
 * the stop event, the drive table and the drive letters of one disk type. The constructor sets
 * these up and the destructor takes them down, so no test inherits another's drives. A run starts
 * a worker on the job and pumps its posts into the recorder until the thread is gone. The expected
 * messages are built for the same window, so whole lists can be compared with what was recorded.
 */
#include "tests/duplicate/workers/worker_fixture.h"

#include "catalog/definition_tables.h"
#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/standard_formats.h"
#include "program_state/shell_state.h"

namespace worker_testing {

using namespace dos::drives;

BIOSPARAMETERBLOCK MediumOf(const char* format)
{
    return ParameterBlockOf(*FormatNamed(format));
}

std::vector<BYTE> Pattern(std::size_t bytes)
{
    std::vector<BYTE> p(bytes);
    // 9216 * 31 is a multiple of 256, so i * 31 alone would repeat the same bytes on each track.
    // Adding the track number shifts them: track 0 begins with 0, track 1 with 1, and a track
    // written in its neighbour's place shows up.
    for (std::size_t i = 0; i < bytes; ++i)
        p[i] = static_cast<BYTE>(i * 31 + i / 9216);
    return p;
}

WorkerRun::WorkerRun()
{
    testing_support::MessageRecorder::registerClass(pm.hab());
    dialog = recorder.create();
    progressDialog = dialog;
    DosCreateEventSem(nullptr, &stopEvent, DC_SEM_SHARED, FALSE);

    source = std::make_shared<TestDrive>(MediumOf("1.44M"));
    source->fill(Pattern(1474560));
    target = std::make_shared<TestDrive>(MediumOf("1.44M"));
    SetDriveTable({{'A', source}, {'B', target}});
    useDrives('A', 'B');

    // Code letters count from 'A', so 'B' is index 1, the disk type whose drives useDrives sets.
    entry.diskType = 'B';
    entry.diskCount = 1;
    job.entry = &entry;
    job.copies = 1;
    // A post before every track, so that a run's messages compare whole; the
    // pace has tests of its own.
    job.progressPace = 0;
}

WorkerRun::~WorkerRun()
{
    FreeCopyBuffers(job);
    SetDriveTable({});
    DosCloseEventSem(stopEvent);
    stopEvent = 0;
    progressDialog = 0;
    WinDestroyWindow(dialog);
}

void WorkerRun::useDrives(char sourceLetter, char targetLetter)
{
    DiskType& type = definitionTables.diskTypes[1];
    type.sourceDrive = sourceLetter;
    type.targetDrive = targetLetter;
}

void WorkerRun::postStop()
{
    DosPostEventSem(stopEvent);
}

std::vector<RecordedMessage> WorkerRun::run(PFNTHREAD worker)
{
    recorder.clear();
    TID tid = 0;
    EXPECT_EQ(DosCreateThread(&tid, worker, reinterpret_cast<ULONG_PTR>(&job), CREATE_READY, 4096), NO_ERROR);
    // Handle the posts while the worker runs, as the dialog does.
    pm.pumpUntil([&] { return DosWaitThread(&tid, DCWW_NOWAIT) == ERROR_INVALID_THREADID; },
                 std::chrono::seconds(50));
    // The thread can end just after its last post, with the completion message still in the queue;
    // this collects it.
    pm.pumpPending();
    return recorder.messages();
}

void WorkerRun::readOriginal()
{
    std::vector<RecordedMessage> messages = run(ReadWorker);
    // An ASSERT leaves only this function: the failure is recorded, and the calling test goes on.
    ASSERT_FALSE(messages.empty());
    ASSERT_EQ(messages.back(), message(UM_READDONE, NO_ERROR));
}

RecordedMessage WorkerRun::message(ULONG msg, MPARAM mp1, MPARAM mp2) const
{
    return RecordedMessage{dialog, msg, mp1, mp2};
}

std::vector<RecordedMessage> WorkerRun::wholeRun(USHORT cylinders, USHORT heads, ULONG done, APIRET rc) const
{
    std::vector<RecordedMessage> expected;
    for (USHORT c = 0; c < cylinders; ++c)
        for (USHORT h = 0; h < heads; ++h)
            expected.push_back(message(UM_PROGRESS, MPFROM2SHORT(h, heads), MPFROM2SHORT(c, cylinders)));
    expected.push_back(message(done, MPFROMLONG(rc)));
    return expected;
}

}  // namespace worker_testing
