// Runs one disk worker the way the copy progress dialog does: stopEvent
// reset, the worker on a thread of its own with the CopyJob as its argument,
// and what it posts to progressDialog collected on this thread's queue.
#pragma once

#include <ostream>
#include <vector>

#include "catalog/software_entry.h"
#include "duplicate/workers/copy_job.h"
#include "platform/dos/result_codes.h"
#include "platform/dos/threads.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pm_thread.h"

namespace floppy_vm {

// One UM_PROGRESS, unpacked.
struct Progress {
    USHORT head, heads, cylinder, cylinders;
    bool operator==(const Progress&) const = default;
};

// One completion message: UM_READDONE, UM_WRITEDONE or UM_FORMATDONE.
struct Completion {
    ULONG msg;
    APIRET result;
    bool operator==(const Completion&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Progress& p);
std::ostream& operator<<(std::ostream& out, const Completion& c);

struct WorkerOutcome {
    std::vector<Progress> progress;
    std::vector<Completion> completions;
    // With a stop request: the progress messages received, queued ones
    // included, just after stopEvent was posted.
    std::size_t progressAtStop = 0;
};

// The progress a worker owes a whole medium: every track, cylinder outer and
// head inner.
std::vector<Progress> EveryTrack(USHORT cylinders, USHORT heads);

constexpr std::size_t NoStop = 0;

class WorkerHost {
public:
    WorkerHost();
    ~WorkerHost();
    WorkerHost(const WorkerHost&) = delete;
    WorkerHost& operator=(const WorkerHost&) = delete;

    // The disk type of the copied entry: its source and target drive letters.
    void setDrives(char source, char target);
    // Runs `worker` to its end. With stopAfter > 0, posts stopEvent as soon as
    // that many progress messages have come in, as the dialog's abandon does.
    WorkerOutcome run(PFNTHREAD worker, std::size_t stopAfter = NoStop);

    CopyJob job{};

private:
    testing_support::PmThread thread_;
    testing_support::MessageRecorder recorder_;
    SoftwareEntry entry_{};
};

}  // namespace floppy_vm
