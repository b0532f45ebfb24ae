// A 1.44 MB original read once and written ten times onto image drives: once
// through the copy progress dialog, whose action button is pressed the moment
// each prompt appears, and once by the same workers with a bare window that
// only takes their messages. The two run interleaved, repeated, in one run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/definition_tables.h"
#include "duplicate/dialogs/copy_progress_dialog.h"
#include "duplicate/workers/copy_job.h"
#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/folder_drive.h"
#include "platform/dos/drives/image_file_drive.h"
#include "platform/dos/drives/standard_formats.h"
#include "platform/pm/pm.h"
#include "program_state/message_catalogue.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"
#include "tests/benchmarks/worker_benchmark_support.h"

namespace {

using worker_benchmark::DiskBytes;
constexpr USHORT Copies = 10;

// The original image and the folder the copies go to (emptied before every run).
class Disks {
public:
    Disks() { std::filesystem::create_directories(copies()); }

    std::string original() const { return scratch_.original(); }
    std::string copies() const { return scratch_.path("copies"); }
    void emptyCopies() const
    {
        std::filesystem::remove_all(copies());
        std::filesystem::create_directories(copies());
    }

private:
    worker_benchmark::ScratchDisks scratch_{"copy-dialog-bench"};
};

// One process-wide set-up: resources, messages, stopEvent, drives A and B.
struct Setting {
    Disks disks;
    HAB hab = 0;
    HMQ hmq = 0;
    SoftwareEntry entry{};

    Setting()
    {
        PmBindExecutableResources(&BrinekegResources());
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        LoadMessageCatalogue(hab);
        DosCreateEventSem(nullptr, &stopEvent, DC_SEM_SHARED, FALSE);
        const auto& format = *dos::drives::FormatNamed("1.44M");
        dos::drives::SetDriveTable(
            {{'A', std::make_shared<dos::drives::ImageFileDrive>(disks.original())},
             {'B', std::make_shared<dos::drives::FolderDrive>(disks.copies(), format)}});
        DiskType& type = definitionTables.diskTypes[1];
        std::strcpy(type.name, "Floppy");
        type.sourceDrive = 'A';
        type.targetDrive = 'B';
        definitionTables.diskTypeCount = 1;
        entry.name = "Benchmark";
        entry.diskType = 'B';
        entry.diskCount = 1;
    }
};

Setting& setting()
{
    static Setting s;
    return s;
}

// The dialog's own procedure, and after every new prompt the action button
// pressed at once (OK on the last one ends the dialog).
PFNWP dialogProc = nullptr;

MRESULT PressingEveryPrompt(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const MRESULT result = dialogProc(dialog, msg, mp1, mp2);
    if (msg == UM_SETSTATE)
        WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), 0);
    return result;
}

void ThroughTheDialog(benchmark::State& state)
{
    Setting& s = setting();
    for (auto _ : state) {
        state.PauseTiming();
        s.disks.emptyCopies();
        CopyJob job{};
        job.entry = &s.entry;
        job.copies = Copies;
        state.ResumeTiming();

        const HWND dialog =
            WinLoadDlg(HWND_DESKTOP, 0, CopyProgressDlgProc, NULLHANDLE, DLG_COPY_PROGRESS, &job);
        dialogProc = WinSubclassWindow(dialog, PressingEveryPrompt);
        WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), 0);  // the first prompt came while it opened
        const ULONG result = WinProcessDlg(dialog);
        WinDestroyWindow(dialog);
        FreeCopyBuffers(job);
        if (result != DID_OK)
            state.SkipWithError("the run did not end with OK");
    }
    state.SetBytesProcessed(state.iterations() * DiskBytes * (Copies + 1));
}

// The workers' messages taken by a window that does nothing with them.
MRESULT BareWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

APIRET RunWorker(HAB hab, PFNTHREAD worker, CopyJob& job)
{
    TID tid = 0;
    DosResetEventSem(stopEvent, nullptr);
    DosCreateThread(&tid, worker, reinterpret_cast<ULONG_PTR>(&job), CREATE_READY, 4096);
    QMSG msg;
    APIRET result = ERROR_GEN_FAILURE;
    while (WinGetMsg(hab, &msg, 0, 0, 0)) {
        WinDispatchMsg(hab, &msg);
        if (msg.msg == UM_READDONE || msg.msg == UM_WRITEDONE) {
            result = static_cast<APIRET>(msg.mp1);
            break;
        }
    }
    DosWaitThread(&tid, DCWW_WAIT);
    return result;
}

void WorkersAlone(benchmark::State& state)
{
    Setting& s = setting();
    static const bool registered = WinRegisterClass(s.hab, "BareWindow", BareWindow, 0, 0);
    benchmark::DoNotOptimize(registered);
    const HWND window =
        WinCreateWindow(HWND_OBJECT, "BareWindow", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        s.disks.emptyCopies();
        CopyJob job{};
        job.entry = &s.entry;
        job.copies = Copies;
        state.ResumeTiming();

        progressDialog = window;
        if (RunWorker(s.hab, ReadWorker, job) != NO_ERROR)
            state.SkipWithError("read failed");
        for (int i = 0; i < Copies; ++i)
            if (RunWorker(s.hab, WriteWorker, job) != NO_ERROR)
                state.SkipWithError("write failed");
        FreeCopyBuffers(job);
    }
    progressDialog = NULLHANDLE;
    WinDestroyWindow(window);
    state.SetBytesProcessed(state.iterations() * DiskBytes * (Copies + 1));
}

}  // namespace

BENCHMARK(ThroughTheDialog)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WorkersAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// Interleaved and repeated unless the command line says otherwise.
int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string repetitions = "--benchmark_repetitions=12";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {interleave.data(), repetitions.data(), aggregates.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
