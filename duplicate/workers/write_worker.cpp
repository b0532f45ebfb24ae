// WriteWorker: the image onto the disk in the target drive, each track read
// back and compared where the drive's configuration asks for it.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/worker_frame.h"

namespace {

// The write of a track, then its read into a buffer of its own: a track that
// does not come back as it was sent is a write fault, as is one that cannot
// be read back at all, but for a disk that is no longer there.
struct VerifiedWriteSteps {
    TrackTransferSteps write;
    TrackTransferSteps read;
    std::vector<BYTE> readBack;

    explicit VerifiedWriteSteps(WorkerRun& run)
        : write(run, DSK_WRITETRACK), read(run, DSK_READTRACK), readBack(write.trackBytes)
    {
        read.place = readBack.data();
    }
    void fillHeader(USHORT cylinder, USHORT head) { write.fillHeader(cylinder, head); }
    APIRET issueRequest()
    {
        if (APIRET rc = write.issueRequest())
            return rc;
        if (APIRET rc = read.issueRequest())
            return rc == ERROR_NOT_READY ? rc : ERROR_WRITE_FAULT;
        return std::memcmp(readBack.data(), write.place, write.trackBytes) == 0 ? NO_ERROR
                                                                                : ERROR_WRITE_FAULT;
    }
    void advance() { write.advance(); }  // the read-back buffer stays where it is
};

// Whether the target drive's configuration asks for the read-back.
bool TargetVerifies(const CopyJob& job)
{
    DRIVEINFO info{};
    return DosQueryDriveInfo(TargetDriveOf(job), &info) == NO_ERROR && info.verifyWrites;
}

// The five fields the copy depends on; the rest (media descriptor, FAT
// layout ...) may differ.
bool SameGeometry(const BIOSPARAMETERBLOCK& a, const BIOSPARAMETERBLOCK& b)
{
    return a.bytesPerSector == b.bytesPerSector && a.totalSectors == b.totalSectors &&
           a.sectorsPerTrack == b.sectorsPerTrack && a.heads == b.heads && a.cylinders == b.cylinders;
}

// The drive is told what the copy is, for a file name where it makes one.
void NameTheCopy(const WorkerRun& run)
{
    if (run.job.copyTitle.empty())
        return;
    BYTE parameter = 0;
    ULONG parameterLength = 1;
    ULONG dataLength = static_cast<ULONG>(std::min<std::size_t>(run.job.copyTitle.size(), DSK_COPYTITLE_MAX));
    DosDevIOCtl(run.drive, IOCTL_DISK, DSK_NAMECOPY, &parameter, 1, &parameterLength,
                const_cast<char*>(run.job.copyTitle.data()), dataLength, &dataLength);
}

APIRET WriteBody(WorkerRun& run)
{
    CopyJob& job = run.job;
    job.verified = FALSE;
    NameTheCopy(run);
    // The parameters of the medium in the target drive.
    BIOSPARAMETERBLOCK target{};
    if (APIRET rc = QueryMediumParameters(run.drive, target))
        return rc;
    // Another geometry than the original's: nothing is written.
    if (!SameGeometry(target, job.bpb))
        return ERROR_BAD_FORMAT;
    if (APIRET rc = CheckLoopFitsImage(job.bpb))
        return rc;
    // Every track, with the layout the read built.
    APIRET rc = NO_ERROR;
    if (!TargetVerifies(job)) {
        TrackTransferSteps steps(run, DSK_WRITETRACK);
        rc = RunTrackLoop(run, job.bpb.cylinders, job.bpb.heads, steps);
    } else {
        try {
            VerifiedWriteSteps steps(run);
            rc = RunTrackLoop(run, job.bpb.cylinders, job.bpb.heads, steps);
            job.verified = rc == NO_ERROR && run.loopEnd == LoopEnd::Ran;
        } catch (const std::bad_alloc&) {
            return ERROR_NOT_ENOUGH_MEMORY;
        }
    }
    // 4. The last track is in: the copy becomes the disk.
    if (rc == NO_ERROR && run.loopEnd == LoopEnd::Ran)
        rc = FinishWrite(run.drive);
    if (rc != NO_ERROR)
        job.verified = FALSE;
    return rc;
}

}  // namespace

void WriteWorker(ULONG_PTR job)
{
    RunWorker(*reinterpret_cast<CopyJob*>(job), WorkerRole::Write, WriteBody);
}
