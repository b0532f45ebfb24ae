// The frame the three disk workers share (open, lock, the worker's own body,
// unlock and close, the completion message) and the track loop of their
// bodies. Internal to the workers.
#pragma once

#include "duplicate/workers/copy_job.h"
#include "duplicate/workers/worker_progress.h"
#include "platform/dos/dos.h"

enum class WorkerRole {
    Read,    // the source drive, into readHandle; UM_READDONE
    Write,   // the target drive, into writeHandle; UM_WRITEDONE
    Format,  // the target drive, into writeHandle; UM_FORMATDONE
};

enum class LoopEnd {
    Ran,
    Stopped
};

// One worker's run, as its body sees it.
struct WorkerRun {
    CopyJob& job;
    HFILE drive = 0;                      // the open drive
    TRACKFORMAT* formatPacket = nullptr;  // FormatWorker's own, freed by the frame
    LoopEnd loopEnd = LoopEnd::Ran;       // Stopped: no completion message
    ProgressPacer* progress = nullptr;    // the run's UM_PROGRESS posts
};

using WorkerBody = APIRET (*)(WorkerRun& run);

// A worker's run: fresh buffers for a read, open, lock, `body`, unlock and
// close, report.
void RunWorker(CopyJob& job, WorkerRole role, WorkerBody body);

// The parameters of the medium in the run's drive (DSK_GETDEVICEPARAMS).
APIRET QueryMediumParameters(HFILE drive, BIOSPARAMETERBLOCK& bpb);

// The loop must not run past the image: cylinders x heads x sectors per track
// may not exceed the total sectors the image is made for. ERROR_BAD_FORMAT
// otherwise, before any track.
APIRET CheckLoopFitsImage(const BIOSPARAMETERBLOCK& bpb);

// The track steps the read and the write share: the layout packet's header
// for the track, one whole-track request (DSK_READTRACK or DSK_WRITETRACK) at
// the track's place in the image, then the next track's place.
struct TrackTransferSteps {
    CopyJob& job;
    HFILE drive;
    ULONG function;
    ULONG packetLength;  // 4 x sectors per track + 9
    ULONG trackBytes;    // sectors per track x bytes per sector
    BYTE* place;         // the track's offset in the image

    TrackTransferSteps(WorkerRun& run, ULONG function);
    void fillHeader(USHORT cylinder, USHORT head);
    APIRET issueRequest();
    void advance() { place += trackBytes; }
};

// The last track is in: the drive makes what was written the disk
// (DSK_FINISHWRITE). Only after a track loop that ran to its end without a fault.
APIRET FinishWrite(HFILE drive);

// The drive's heads back to a known place (DSK_RECALIBRATE), between two
// tries of a sector that failed.
APIRET Recalibrate(HFILE drive);

bool StopRequested();

// For every track, cylinder outer and head inner, while the result is 0:
// 1 the stop test, 2 steps.fillHeader(c, h), 3 UM_PROGRESS (at the job's
// pace), 4 the result of steps.issueRequest(), 5 steps.advance().
template <typename Steps>
APIRET RunTrackLoop(WorkerRun& run, USHORT cylinders, USHORT heads, Steps& steps)
{
    APIRET rc = NO_ERROR;
    run.job.trackCount = ULONG{cylinders} * heads;
    run.job.tracksTried = 0;
    run.job.tracksDone = 0;
    for (USHORT c = 0; c < cylinders && rc == NO_ERROR; ++c) {
        for (USHORT h = 0; h < heads && rc == NO_ERROR; ++h) {
            if (StopRequested()) {
                run.loopEnd = LoopEnd::Stopped;
                return rc;
            }
            steps.fillHeader(c, h);
            run.progress->beforeTrack(h, heads, c, cylinders);
            ++run.job.tracksTried;
            rc = steps.issueRequest();
            if (rc == NO_ERROR)
                ++run.job.tracksDone;
            steps.advance();
        }
    }
    return rc;
}
