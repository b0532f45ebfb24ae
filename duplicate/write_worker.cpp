// WriteWorker: the image onto the disk in the target drive.
#include "duplicate/disk_workers.h"
#include "duplicate/worker_frame.h"

namespace {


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
    TrackTransferSteps steps(run, DSK_WRITETRACK);
    return RunTrackLoop(run, job.bpb.cylinders, job.bpb.heads, steps);
}

}  // namespace

void WriteWorker(ULONG_PTR job)
{
    RunWorker(*reinterpret_cast<CopyJob*>(job), WorkerRole::Write, WriteBody);
}
