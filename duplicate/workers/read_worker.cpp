// ReadWorker: the original disk into one image of the whole disk.
#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/worker_frame.h"

namespace {

APIRET AllocateImage(CopyJob& job)
{
    const ULONG bytes = ULONG{job.bpb.bytesPerSector} * job.bpb.totalSectors;
    return DosAllocMem(&job.image, bytes, PAG_COMMIT | PAG_READ | PAG_WRITE);
}

// The track table is written once: entry i is sector i + 1 of the medium's size.
APIRET AllocateLayout(CopyJob& job, ULONG packetLength)
{
    PVOID packet = nullptr;
    if (APIRET rc = DosAllocMem(&packet, packetLength, PAG_COMMIT | PAG_READ | PAG_WRITE))
        return rc;
    job.layout = static_cast<TRACKLAYOUT*>(packet);
    for (USHORT i = 0; i < job.bpb.sectorsPerTrack; ++i) {
        job.layout->trackTable[i].sectorNumber = static_cast<USHORT>(i + 1);
        job.layout->trackTable[i].sectorSize = job.bpb.bytesPerSector;
    }
    return NO_ERROR;
}

APIRET ReadBody(WorkerRun& run)
{
    CopyJob& job = run.job;
    // The medium's parameters, straight into the CopyJob.
    if (APIRET rc = QueryMediumParameters(run.drive, job.bpb))
        return rc;
    if (APIRET rc = CheckLoopFitsImage(job.bpb))
        return rc;
    // The image.
    if (APIRET rc = AllocateImage(job))
        return rc;
    // The track layout packet with its track table.
    const ULONG packetLength = 4 * ULONG{job.bpb.sectorsPerTrack} + 9;
    if (APIRET rc = AllocateLayout(job, packetLength))
        return rc;
    // Every track.
    TrackTransferSteps steps(run, DSK_READTRACK);
    return RunTrackLoop(run, job.bpb.cylinders, job.bpb.heads, steps);
}

}  // namespace

void ReadWorker(ULONG_PTR job)
{
    RunWorker(*reinterpret_cast<CopyJob*>(job), WorkerRole::Read, ReadBody);
}
