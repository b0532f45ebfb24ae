#include "duplicate/workers/worker_frame.h"

#include "duplicate/workers/progress_messages.h"
#include "platform/pm/win.h"
#include "program_state/shell_state.h"

namespace {

constexpr ULONG OneByteMax = 16;  // maximum length passed for a one-byte packet

struct RoleFacts {
    ULONG doneMessage;
    char (*driveLetter)(const CopyJob&);
    HFILE CopyJob::*handle;
};

const RoleFacts& FactsOf(WorkerRole role)
{
    static const RoleFacts facts[] = {
        {UM_READDONE, SourceDriveOf, &CopyJob::readHandle},
        {UM_WRITEDONE, TargetDriveOf, &CopyJob::writeHandle},
        {UM_FORMATDONE, TargetDriveOf, &CopyJob::writeHandle},
    };
    return facts[static_cast<int>(role)];
}

APIRET OpenDrive(char letter, HFILE& handle)
{
    const char name[3] = {letter, ':', '\0'};
    ULONG action = 0;
    return DosOpen(name, &handle, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
                   OPEN_FLAGS_DASD | OPEN_FLAGS_WRITE_THROUGH | OPEN_FLAGS_FAIL_ON_ERROR |
                       OPEN_FLAGS_NOINHERIT | OPEN_SHARE_DENYREADWRITE | OPEN_ACCESS_READWRITE,
                   nullptr);
}

APIRET DriveControl(HFILE drive, ULONG function)
{
    BYTE parameter = 0;
    BYTE data = 0;
    ULONG parameterLength = 1;
    ULONG dataLength = 1;
    return DosDevIOCtl(drive, IOCTL_DISK, function, &parameter, OneByteMax, &parameterLength, &data,
                       OneByteMax, &dataLength);
}

BYTE AskMediumChange(HFILE drive)
{
    BYTE parameter = 0;
    BYTE answer = MEDIUM_CHANGE_UNKNOWN;
    ULONG parameterLength = 1;
    ULONG dataLength = 1;
    if (DosDevIOCtl(drive, IOCTL_DISK, DSK_QUERYMEDIUMCHANGE, &parameter, OneByteMax, &parameterLength,
                    &answer, 1, &dataLength) != NO_ERROR)
        return MEDIUM_CHANGE_UNKNOWN;
    return answer;
}

// Before a read or a write: a drive that says its medium is still the one
// this run's last completed step on it found has nothing new to read, or
// would count one blank twice. The question is asked every time, so that
// the drive's answer is always about the time since the step before.
APIRET CheckMediumChanged(CopyJob& job, char letter, HFILE drive)
{
    job.mediumChange = AskMediumChange(drive);
    BOOL* mustChange = MediumMustChangeOf(job, letter);
    if (!mustChange || !*mustChange)
        return NO_ERROR;
    if (job.mediumChange == MEDIUM_NOT_CHANGED)
        return RESULT_SAME_DISK;
    *mustChange = FALSE;
    return NO_ERROR;
}

}  // namespace

APIRET QueryMediumParameters(HFILE drive, BIOSPARAMETERBLOCK& bpb)
{
    BYTE command = DEVPARAMS_MEDIUM;
    ULONG commandLength = 1;
    ULONG dataLength = 0;
    return DosDevIOCtl(drive, IOCTL_DISK, DSK_GETDEVICEPARAMS, &command, OneByteMax, &commandLength, &bpb,
                       sizeof bpb, &dataLength);
}

APIRET CheckLoopFitsImage(const BIOSPARAMETERBLOCK& bpb)
{
    const std::uint64_t loopSectors = std::uint64_t{bpb.cylinders} * bpb.heads * bpb.sectorsPerTrack;
    return loopSectors > bpb.totalSectors ? ERROR_BAD_FORMAT : NO_ERROR;
}

APIRET FinishWrite(HFILE drive)
{
    return DriveControl(drive, DSK_FINISHWRITE);
}

APIRET Recalibrate(HFILE drive)
{
    return DriveControl(drive, DSK_RECALIBRATE);
}

bool StopRequested()
{
    ULONG postCount = 0;
    DosQueryEventSem(stopEvent, &postCount);
    return postCount != 0;
}

void RunWorker(CopyJob& job, WorkerRole role, WorkerBody body)
{
    const RoleFacts& facts = FactsOf(role);
    HFILE& handle = job.*facts.handle;
    ProgressPacer progress(job.progressPace);
    WorkerRun run{job};
    run.progress = &progress;
    job.finished = 0;
    job.tracksTried = 0;  // nothing of this step is on the disk yet
    job.tracksDone = 0;

    // A new read always starts with fresh buffers.
    if (role == WorkerRole::Read) {
        FreeCopyBuffers(job);
        job.badSectors.clear();
        job.rescued = FALSE;
    }

    // Open the drive; if that fails there is nothing to unlock or close.
    APIRET rc = OpenDrive(facts.driveLetter(job), handle);
    if (rc == NO_ERROR) {
        run.drive = handle;
        // Lock it, and see that it holds another disk where it must.
        rc = DriveControl(run.drive, DSK_LOCKDRIVE);
        if (rc == NO_ERROR && role != WorkerRole::Format)
            rc = CheckMediumChanged(job, facts.driveLetter(job), run.drive);
        // The worker's own body.
        if (rc == NO_ERROR)
            rc = body(run);
        // Unlock whether or not the lock succeeded, close, and forget the handle.
        DriveControl(run.drive, DSK_UNLOCKDRIVE);
        DosClose(run.drive);
        handle = 0;
        if (run.formatPacket) {
            DosFreeMem(run.formatPacket);
            run.formatPacket = nullptr;
        }
    }

    // Report, unless the worker stopped on request: the track it ended
    // at first, should the pace have held that back.
    progress.finish(run.loopEnd == LoopEnd::Ran ? LatestTrack::Posted : LatestTrack::Dropped);
    if (run.loopEnd == LoopEnd::Stopped)
        return;
    job.finished = 1;
    WinPostMsg(progressDialog, facts.doneMessage, MPFROMLONG(rc), MPVOID);
}

TrackTransferSteps::TrackTransferSteps(WorkerRun& run, ULONG function)
    : job(run.job), drive(run.drive), function(function),
      packetLength(4 * ULONG{run.job.bpb.sectorsPerTrack} + 9),
      trackBytes(ULONG{run.job.bpb.sectorsPerTrack} * run.job.bpb.bytesPerSector),
      place(static_cast<BYTE*>(run.job.image))
{
}

void TrackTransferSteps::fillHeader(USHORT cylinder, USHORT head)
{
    TRACKLAYOUT& layout = *job.layout;
    layout.command = TRACK_CMD_CONSECUTIVE;
    layout.head = head;
    layout.cylinder = cylinder;
    layout.firstSector = 0;
    layout.sectorCount = job.bpb.sectorsPerTrack;
}

APIRET TrackTransferSteps::issueRequest()
{
    ULONG parameterLength = packetLength;
    ULONG dataLength = trackBytes;
    return DosDevIOCtl(drive, IOCTL_DISK, function, job.layout, packetLength, &parameterLength, place,
                       trackBytes, &dataLength);
}
