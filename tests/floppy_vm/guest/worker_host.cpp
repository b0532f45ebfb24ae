#include "tests/floppy_vm/guest/worker_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "catalog/definition_tables.h"
#include "duplicate/workers/progress_messages.h"
#include "platform/dos/semaphores.h"
#include "program_state/shell_state.h"

namespace floppy_vm {

namespace {

// A worker must finish a whole 1.44 MB disk well within this, even under
// software emulation; a worker that does not has hung.
constexpr auto WorkerLimit = std::chrono::seconds(60);
constexpr char CopiedDiskType = 'B';  // slot 1, the first user definition

bool IsCompletion(ULONG msg)
{
    return msg == UM_READDONE || msg == UM_WRITEDONE || msg == UM_FORMATDONE;
}

bool ThreadEnded(TID tid)
{
    return DosWaitThread(&tid, DCWW_NOWAIT) == ERROR_INVALID_THREADID;
}

std::size_t ProgressCount(const testing_support::MessageRecorder& recorder)
{
    std::size_t n = 0;
    for (const auto& m : recorder.messages())
        n += m.msg == UM_PROGRESS;
    return n;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Progress& p)
{
    return out << "(head " << p.head << "/" << p.heads << ", cylinder " << p.cylinder << "/" << p.cylinders
               << ")";
}

std::ostream& operator<<(std::ostream& out, const Completion& c)
{
    return out << "(message 0x" << std::hex << c.msg << std::dec << ", result " << c.result << ")";
}

std::vector<Progress> EveryTrack(USHORT cylinders, USHORT heads)
{
    std::vector<Progress> tracks;
    for (USHORT c = 0; c < cylinders; ++c)
        for (USHORT h = 0; h < heads; ++h)
            tracks.push_back({h, heads, c, cylinders});
    return tracks;
}

WorkerHost::WorkerHost()
{
    testing_support::MessageRecorder::registerClass(thread_.hab());
    recorder_.only({UM_PROGRESS, UM_READDONE, UM_WRITEDONE, UM_FORMATDONE});
    progressDialog = recorder_.create();
    if (!stopEvent)
        DosCreateEventSem(nullptr, &stopEvent, 0, FALSE);
    entry_.diskType = CopiedDiskType;
    entry_.diskCount = 1;
    job.entry = &entry_;
    job.copies = 1;
    // A post before every track: the emulated drive turns faster than a
    // floppy, and the runs are compared track by track.
    job.progressPace = 0;
    setDrives('A', 'B');
}

WorkerHost::~WorkerHost()
{
    FreeCopyBuffers(job);
    WinDestroyWindow(progressDialog);
    progressDialog = NULLHANDLE;
}

void WorkerHost::setDrives(char source, char target)
{
    DiskType& type = definitionTables.diskTypes[CopiedDiskType - CODE_FIRST];
    type.sourceDrive = source;
    type.targetDrive = target;
    definitionTables.diskTypeCount = 1;
}

WorkerOutcome WorkerHost::run(PFNTHREAD worker, std::size_t stopAfter)
{
    WorkerOutcome outcome;
    recorder_.clear();
    DosResetEventSem(stopEvent, nullptr);
    TID tid = 0;
    if (DosCreateThread(&tid, worker, reinterpret_cast<ULONG_PTR>(&job), CREATE_READY, 4096) != NO_ERROR) {
        ADD_FAILURE() << "the worker's thread did not start";
        return outcome;
    }
    const auto until = std::chrono::steady_clock::now() + WorkerLimit;
    bool stopped = false;
    QMSG msg;
    while (!ThreadEnded(tid)) {
        if (std::chrono::steady_clock::now() > until) {
            // The worker still holds the job; ending the process is the only
            // safe way out, and it fails the boot.
            ADD_FAILURE() << "the worker did not end within the time-out";
            std::fflush(stdout);
            std::_Exit(4);
        }
        if (WinPeekMsg(thread_.hab(), &msg, 0, 0, 0, PM_REMOVE))
            WinDispatchMsg(thread_.hab(), &msg);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!stopped && stopAfter != NoStop && ProgressCount(recorder_) >= stopAfter) {
            DosPostEventSem(stopEvent);
            stopped = true;
            thread_.pumpPending();
            outcome.progressAtStop = ProgressCount(recorder_);
        }
    }
    // Everything the worker posted is queued before its thread ends.
    thread_.pumpPending();
    for (const auto& m : recorder_.messages()) {
        if (m.msg == UM_PROGRESS)
            outcome.progress.push_back(
                {SHORT1FROMMP(m.mp1), SHORT2FROMMP(m.mp1), SHORT1FROMMP(m.mp2), SHORT2FROMMP(m.mp2)});
        else if (IsCompletion(m.msg))
            outcome.completions.push_back({m.msg, LONGFROMMP(m.mp1)});
    }
    return outcome;
}

}  // namespace floppy_vm
