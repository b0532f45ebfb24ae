// One 1.44 MB copy written by WriteWorker to an image drive, the drive
// verifying or not: the cost of reading every track back. Both run in one
// process, their repetitions in random order (interleaved), so that the
// machine's ups and downs fall on both alike.
#include <benchmark/benchmark.h>

#include <string>

#include "catalog/definition_tables.h"
#include "duplicate/workers/disk_workers.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/image_file_drive.h"
#include "tests/benchmarks/worker_benchmark_support.h"

namespace {

using worker_benchmark::DiskBytes;

// The original and two formatted targets, one for each drive.
struct Disks {
    worker_benchmark::ScratchDisks scratch{"verified-write-bench"};
    std::string plain = scratch.formatted("plain.img");
    std::string verified = scratch.formatted("verified.img");
};

struct Copying {
    Disks disks;
    worker_benchmark::WorkerDialog dialog;
    SoftwareEntry entry{};
    CopyJob job{};

    Copying()
    {
        auto plain = std::make_shared<dos::drives::ImageFileDrive>(disks.plain);
        auto verified = std::make_shared<dos::drives::ImageFileDrive>(disks.verified);
        verified->setVerifiesWrites(true);
        dos::drives::SetDriveTable(
            {{'A', std::make_shared<dos::drives::ImageFileDrive>(disks.scratch.original())},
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
