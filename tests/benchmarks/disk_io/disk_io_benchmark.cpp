// One original read and ten copies written, side by side: through the disk
// workers on image drives, and by dd with 9216-byte blocks (one track a
// block) for the same eleven transfers.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_state/shell_state.h"
#include "catalog/definition_tables.h"
#include "duplicate/copy_job.h"
#include "duplicate/disk_workers.h"
#include "duplicate/progress_messages.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/image_file_drive.h"
#include "platform/pm/pm.h"

extern char** environ;

namespace {

constexpr std::size_t DiskBytes = 1474560;
constexpr int Copies = 10;
constexpr std::size_t Block = 9216;

// Image files in a scratch folder: the original and ten formatted targets.
class Disks {
public:
    Disks()
    {
        folder_ = std::filesystem::temp_directory_path() / ("disk-io-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        std::vector<char> bytes(DiskBytes);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 31 + i / Block);
        std::ofstream(original(), std::ios::binary).write(bytes.data(), bytes.size());
        for (int i = 0; i < Copies; ++i)
            std::ofstream(copy(i), std::ios::binary) << std::string(DiskBytes, '\xF6');
    }
    ~Disks() { std::filesystem::remove_all(folder_); }

    std::string original() const { return (folder_ / "original.img").string(); }
    std::string copy(int i) const { return (folder_ / ("copy" + std::to_string(i) + ".img")).string(); }

private:
    std::filesystem::path folder_;
};

Disks& disks()
{
    static Disks d;
    return d;
}

// The progress dialog's part: handle every post until the worker's completion.
class Dialog {
public:
    Dialog()
    {
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        WinRegisterClass(hab_, "BenchDialog", Proc, 0, 0);
        hwnd_ = WinCreateWindow(HWND_OBJECT, "BenchDialog", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                                nullptr);
        progressDialog = hwnd_;
        DosCreateEventSem(nullptr, &stopEvent, DC_SEM_SHARED, FALSE);
    }

    APIRET runWorker(PFNTHREAD worker, CopyJob& job)
    {
        TID tid = 0;
        DosCreateThread(&tid, worker, reinterpret_cast<ULONG_PTR>(&job), CREATE_READY, 4096);
        QMSG msg;
        APIRET result = ERROR_GEN_FAILURE;
        while (WinGetMsg(hab_, &msg, 0, 0, 0)) {
            WinDispatchMsg(hab_, &msg);
            if (msg.msg == UM_READDONE || msg.msg == UM_WRITEDONE) {
                result = static_cast<APIRET>(msg.mp1);
                break;
            }
        }
        DosWaitThread(&tid, DCWW_WAIT);
        return result;
    }

private:
    static MRESULT Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg == UM_PROGRESS)
            benchmark::DoNotOptimize(SHORT1FROMMP(mp2));  // the dialog shows the cylinder
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }

    HAB hab_;
    HMQ hmq_;
    HWND hwnd_;
};

void WorkersReadOnceWriteTen(benchmark::State& state)
{
    Dialog dialog;
    std::map<char, std::shared_ptr<dos::drives::Drive>> drives;
    drives['A'] = std::make_shared<dos::drives::ImageFileDrive>(disks().original());
    for (int i = 0; i < Copies; ++i)
        drives[static_cast<char>('B' + i)] = std::make_shared<dos::drives::ImageFileDrive>(disks().copy(i));
    dos::drives::SetDriveTable(drives);
    SoftwareEntry entry{};
    entry.diskType = 'B';
    entry.diskCount = 1;
    DiskType& type = definitionTables.diskTypes[1];
    CopyJob job{};
    job.entry = &entry;
    job.copies = Copies;

    for (auto _ : state) {
        type.sourceDrive = 'A';
        if (dialog.runWorker(ReadWorker, job) != NO_ERROR)
            state.SkipWithError("read failed");
        for (int i = 0; i < Copies; ++i) {
            type.targetDrive = static_cast<char>('B' + i);
            if (dialog.runWorker(WriteWorker, job) != NO_ERROR)
                state.SkipWithError("write failed");
        }
    }
    FreeCopyBuffers(job);
    state.SetBytesProcessed(state.iterations() * DiskBytes * (Copies + 1));
}

int Run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// dd's own flag for each copy: plain, or with the data flushed as the
// workers' image drive flushes it when it is closed.
void DdElevenTransfers(benchmark::State& state, const char* writeFlags)
{
    const std::string bs = "bs=" + std::to_string(Block);
    for (auto _ : state) {
        if (Run({"dd", "if=" + disks().original(), "of=/dev/null", bs, "status=none"}) != 0)
            state.SkipWithError("dd failed");
        for (int i = 0; i < Copies; ++i)
            if (Run({"dd", "if=" + disks().original(), "of=" + disks().copy(i), bs, writeFlags,
                     "status=none"}) != 0)
                state.SkipWithError("dd failed");
    }
    state.SetBytesProcessed(state.iterations() * DiskBytes * (Copies + 1));
}

void DdPlain(benchmark::State& state)
{
    DdElevenTransfers(state, "conv=notrunc");
}

void DdFlushed(benchmark::State& state)
{
    DdElevenTransfers(state, "conv=notrunc,fdatasync");
}

}  // namespace

BENCHMARK(WorkersReadOnceWriteTen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DdPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DdFlushed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
