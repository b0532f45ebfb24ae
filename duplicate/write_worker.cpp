// WriteWorker: the image onto the disk in the target drive.
#include "duplicate/disk_workers.h"
#include "duplicate/worker_frame.h"

namespace {

struct WriteSteps {
    CopyJob& job;
    ULONG packetLength;
    ULONG trackBytes;
    BYTE* place;

    void fillHeader(USHORT cylinder, USHORT head)
    {
        TRACKLAYOUT& layout = *job.layout;
        layout.command = TRACK_CMD_CONSECUTIVE;
        layout.head = head;
        layout.cylinder = cylinder;
        layout.firstSector = 0;
        layout.sectorCount = job.bpb.sectorsPerTrack;
    }

    APIRET issueRequest()
    {
        ULONG parameterLength = packetLength;
        ULONG dataLength = trackBytes;
        return DosDevIOCtl(job.writeHandle, IOCTL_DISK, DSK_WRITETRACK, job.layout, packetLength,
                           &parameterLength, place, trackBytes, &dataLength);
    }

    void advance() { place += trackBytes; }
};

// The five fields the copy depends on; the rest (media descriptor, FAT
// layout ...) may differ.
bool SameGeometry(const BIOSPARAMETERBLOCK& a, const BIOSPARAMETERBLOCK& b)
{
    return a.bytesPerSector == b.bytesPerSector && a.totalSectors == b.totalSectors &&
           a.sectorsPerTrack == b.sectorsPerTrack && a.heads == b.heads &&
           a.cylinders == b.cylinders;
}

APIRET WriteBody(WorkerRun& run)
{
    CopyJob& job = run.job;
    // 1. The parameters of the medium in the target drive.
    BIOSPARAMETERBLOCK target{};
    if (APIRET rc = QueryMediumParameters(run.drive, target))
        return rc;
    // 2. Another geometry than the original's: nothing is written.
    if (!SameGeometry(target, job.bpb))
        return ERROR_BAD_FORMAT;
    if (APIRET rc = CheckLoopFitsImage(job.bpb))
        return rc;
    // 3. Every track, with the layout the read built.
    const ULONG packetLength = 4 * ULONG{job.bpb.sectorsPerTrack} + 9;
    WriteSteps steps{job, packetLength,
                     ULONG{job.bpb.sectorsPerTrack} * job.bpb.bytesPerSector,
                     static_cast<BYTE*>(job.image)};
    return RunTrackLoop(run, job.bpb.cylinders, job.bpb.heads, steps);
}

}  // namespace

void WriteWorker(ULONG_PTR job)
{
    RunWorker(*reinterpret_cast<CopyJob*>(job), WorkerRole::Write, WriteBody);
}
