// FormatWorker: the disk in the target drive formatted, and verified, with the
// original disk's geometry.
#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/worker_frame.h"

namespace {

constexpr ULONG OneByteMax = 16;

struct FormatSteps {
    CopyJob& job;
    HFILE drive;
    TRACKFORMAT& packet;
    ULONG packetLength;
    BYTE sizeCode;

    void fillHeader(USHORT cylinder, USHORT head)
    {
        packet.command = TRACK_CMD_CONSECUTIVE;
        packet.head = head;
        packet.cylinder = cylinder;
        packet.reserved = 0;
        packet.sectorCount = job.bpb.sectorsPerTrack;
        for (USHORT i = 0; i < job.bpb.sectorsPerTrack; ++i) {
            TRACKFORMATENTRY& entry = packet.formatTable[i];
            entry.cylinder = static_cast<BYTE>(cylinder);
            entry.head = static_cast<BYTE>(head);
            entry.sectorId = static_cast<BYTE>(i + 1);
            entry.sizeCode = sizeCode;
        }
    }

    APIRET issueRequest()
    {
        ULONG parameterLength = packetLength;
        BYTE data = 0;
        ULONG dataLength = 1;
        return DosDevIOCtl(drive, IOCTL_DISK, DSK_FORMATVERIFY, &packet, packetLength, &parameterLength,
                           &data, OneByteMax, &dataLength);
    }

    void advance() { }
};

APIRET HandOverParameters(HFILE drive, const BIOSPARAMETERBLOCK& original)
{
    BYTE command = DEVPARAMS_SET_MEDIUM;
    ULONG commandLength = 1;
    BIOSPARAMETERBLOCK copy = original;
    ULONG dataLength = sizeof copy;
    return DosDevIOCtl(drive, IOCTL_DISK, DSK_SETDEVICEPARAMS, &command, OneByteMax, &commandLength, &copy,
                       sizeof copy, &dataLength);
}

// 128 -> 0, 256 -> 1, 512 -> 2, 1024 -> 3; -1 for a size that cannot be formatted.
int SizeCodeOf(USHORT bytesPerSector)
{
    struct Code {
        USHORT bytes;
        int code;
    };
    static constexpr Code codes[] = {{128, 0}, {256, 1}, {512, 2}, {1024, 3}};
    for (const Code& c : codes)
        if (c.bytes == bytesPerSector)
            return c.code;
    return -1;
}

APIRET FormatBody(WorkerRun& run)
{
    CopyJob& job = run.job;
    // The original's parameters to the drive; not reverted afterwards.
    if (APIRET rc = HandOverParameters(run.drive, job.bpb))
        return rc;
    // The format packet, freed by the frame.
    const ULONG packetLength = 4 * ULONG{job.bpb.sectorsPerTrack} + 9;
    PVOID packet = nullptr;
    if (APIRET rc = DosAllocMem(&packet, packetLength, PAG_COMMIT | PAG_READ | PAG_WRITE))
        return rc;
    run.formatPacket = static_cast<TRACKFORMAT*>(packet);
    // The size code; any other sector size formats nothing.
    const int sizeCode = SizeCodeOf(job.bpb.bytesPerSector);
    if (sizeCode < 0)
        return ERROR_INVALID_PARAMETER;
    // Every track.
    FormatSteps steps{job, run.drive, *run.formatPacket, packetLength, static_cast<BYTE>(sizeCode)};
    const APIRET rc = RunTrackLoop(run, job.bpb.cylinders, job.bpb.heads, steps);
    // The disk is formatted only once its last track is.
    return rc == NO_ERROR && run.loopEnd == LoopEnd::Ran ? FinishWrite(run.drive) : rc;
}

}  // namespace

void FormatWorker(ULONG_PTR job)
{
    RunWorker(*reinterpret_cast<CopyJob*>(job), WorkerRole::Format, FormatBody);
}
