// ReadWorker: the original disk into one image of the whole disk.
#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/worker_frame.h"
#include "platform/dos/devices.h"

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

// A disk fault, as opposed to no disk or no drive: worth reading sector by sector.
bool IsMediaError(APIRET rc)
{
    return rc == ERROR_CRC || rc == ERROR_READ_FAULT || rc == ERROR_SECTOR_NOT_FOUND;
}

// The whole-track read; when it fails on the disk, every sector of the track
// on its own, each tried again up to the drive's retries with a recalibrate
// between tries. Sectors that stay bad are kept in the job; with rescue the
// marker takes their place and the track counts as read.
struct RescuingReadSteps {
    TrackTransferSteps read;
    ULONG retries;
    bool rescue;
    USHORT cylinder = 0;
    USHORT head = 0;

    RescuingReadSteps(WorkerRun& run, ULONG retries, bool rescue)
        : read(run, DSK_READTRACK), retries(retries), rescue(rescue)
    {
    }
    void fillHeader(USHORT c, USHORT h)
    {
        cylinder = c;
        head = h;
        read.fillHeader(c, h);
    }
    APIRET issueRequest()
    {
        const APIRET rc = read.issueRequest();
        if (!IsMediaError(rc))
            return rc;
        const std::size_t badBefore = read.job.badSectors.size();
        for (USHORT i = 0; i < read.job.bpb.sectorsPerTrack; ++i)
            if (readSector(i) != NO_ERROR)
                markBad(i);
        read.fillHeader(cylinder, head);
        if (read.job.badSectors.size() == badBefore)
            return NO_ERROR;  // every sector came in on its own
        return rescue ? NO_ERROR : rc;
    }
    void advance() { read.advance(); }

private:
    APIRET readSector(USHORT index)
    {
        TRACKLAYOUT& layout = *read.job.layout;
        layout.firstSector = index;
        layout.sectorCount = 1;
        const ULONG bytes = read.job.bpb.bytesPerSector;
        BYTE* place = read.place + ULONG{index} * bytes;
        APIRET rc = NO_ERROR;
        for (ULONG attempt = 0; attempt <= retries; ++attempt) {
            if (attempt > 0)
                Recalibrate(read.drive);
            ULONG parameterLength = read.packetLength;
            ULONG dataLength = bytes;
            rc = DosDevIOCtl(read.drive, IOCTL_DISK, DSK_READTRACK, &layout, read.packetLength,
                             &parameterLength, place, bytes, &dataLength);
            if (rc == NO_ERROR || !IsMediaError(rc))
                return rc;
        }
        return rc;
    }
    void markBad(USHORT index)
    {
        read.job.badSectors.push_back(BadSector{cylinder, head, static_cast<USHORT>(index + 1)});
        const ULONG bytes = read.job.bpb.bytesPerSector;
        BYTE* place = read.place + ULONG{index} * bytes;
        constexpr std::size_t markerLength = sizeof kBadSectorMarker - 1;
        for (ULONG b = 0; b < bytes; ++b)
            place[b] = static_cast<BYTE>(kBadSectorMarker[b % markerLength]);
    }
};

// The source drive's "retries = N" and "rescue = yes".
void SourceReadSettings(const CopyJob& job, ULONG& retries, bool& rescue)
{
    DRIVEINFO info{};
    retries = 3;
    rescue = false;
    if (DosQueryDriveInfo(SourceDriveOf(job), &info) == NO_ERROR) {
        retries = info.readRetries;
        rescue = info.rescueReads == TRUE;
    }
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
    // Every track; a track that fails on the disk sector by sector.
    ULONG retries = 0;
    bool rescue = false;
    SourceReadSettings(job, retries, rescue);
    job.badSectors.clear();
    job.rescued = FALSE;
    RescuingReadSteps steps(run, retries, rescue);
    const APIRET rc = RunTrackLoop(run, job.bpb.cylinders, job.bpb.heads, steps);
    job.rescued = rc == NO_ERROR && rescue && !job.badSectors.empty();
    return rc;
}

}  // namespace

void ReadWorker(ULONG_PTR job)
{
    RunWorker(*reinterpret_cast<CopyJob*>(job), WorkerRole::Read, ReadBody);
}
