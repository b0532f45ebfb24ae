// One 1.44 MB copy written by WriteWorker to an image drive, the drive
// verifying or not: the cost of reading every track back. Both run in one
// process, their repetitions in random order (interleaved), so that the
// machine's ups and downs fall on both alike.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/definition_tables.h"
#include "duplicate/copy_job.h"
#include "duplicate/disk_workers.h"
#include "duplicate/progress_messages.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/image_file_drive.h"
#include "platform/pm/pm.h"
#include "program_state/shell_state.h"

namespace {

constexpr std::size_t DiskBytes = 1474560;

class Disks {
public:
    Disks()
    {
        folder_ =
            std::filesystem::temp_directory_path() / ("verified-write-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        std::vector<char> bytes(DiskBytes);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 31 + i / 9216);
        std::ofstream(path("original.img"), std::ios::binary).write(bytes.data(), bytes.size());
        for (const char* name : {"plain.img", "verified.img"})
            std::ofstream(path(name), std::ios::binary) << std::string(DiskBytes, '\xF6');
    }
    ~Disks() { std::filesystem::remove_all(folder_); }
    std::string path(const char* name) const { return (folder_ / name).string(); }

private:
    std::filesystem::path folder_;
};

// The progress dialog's part: every post handled until the completion.
class Dialog {
public:
    Dialog()
    {
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        WinRegisterClass(hab_, "BenchDialog", WinDefWindowProc, 0, 0);
        progressDialog =
            WinCreateWindow(HWND_OBJECT, "BenchDialog", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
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
    HAB hab_;
    HMQ hmq_;
};

struct Copying {
    Disks disks;
    Dialog dialog;
    SoftwareEntry entry{};
    CopyJob job{};

    Copying()
    {
        auto plain = std::make_shared<dos::drives::ImageFileDrive>(disks.path("plain.img"));
        auto verified = std::make_shared<dos::drives::ImageFileDrive>(disks.path("verified.img"));
        verified->setVerifiesWrites(true);
        dos::drives::SetDriveTable(
            {{'A', std::make_shared<dos::drives::ImageFileDrive>(disks.path("original.img"))},
             {'B', plain},
             {'C', verified}});
        entry.diskType = 'B';
        entry.diskCount = 1;
        job.entry = &entry;
        job.copies = 1;
        definitionTables.diskTypes[1].sourceDrive = 'A';
        dialog.runWorker(ReadWorker, job);
    }
};

Copying& copying()
{
    static Copying c;
    return c;
}

void WriteTo(benchmark::State& state, char target)
{
    Copying& c = copying();
    definitionTables.diskTypes[1].targetDrive = target;
    for (auto _ : state) {
        if (c.dialog.runWorker(WriteWorker, c.job) != NO_ERROR)
            state.SkipWithError("the write failed");
    }
    state.SetBytesProcessed(state.iterations() * DiskBytes);
}

void WriteUnverified(benchmark::State& state)
{
    WriteTo(state, 'B');
}

void WriteVerified(benchmark::State& state)
{
    WriteTo(state, 'C');
}

}  // namespace

BENCHMARK(WriteUnverified)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(WriteVerified)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

// Interleaved unless the command line says otherwise.
int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
