// One original read and ten copies written, side by side in one run: through
// the disk workers on image drives, and by a plain loop in this process that
// does the same transfers (one 9216-byte track a request, each copy's file
// opened, locked, written and flushed with fdatasync as the image drive
// does). Both sides take turns, round after round.
// Run by hand:  build/tests/benchmarks/disk_io/disk_io_benchmark [rounds]
// It measures and prints; it passes no judgement.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/definition_tables.h"
#include "duplicate/workers/disk_workers.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/image_file_drive.h"
#include "tests/benchmarks/worker_benchmark_support.h"
#include "tests/support/side_by_side.h"

namespace {

using worker_benchmark::DiskBytes;
using worker_benchmark::WorkerDialog;
constexpr int Copies = 10;
constexpr std::size_t Track = worker_benchmark::TrackBytes;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void Die(const char* what)
{
    std::fprintf(stderr, "disk_io_benchmark: %s\n", what);
    std::exit(2);
}

// Image files in a scratch folder: the original and ten formatted targets.
class Disks {
public:
    Disks()
    {
        for (int i = 0; i < Copies; ++i)
            scratch_.formatted(copyName(i));
    }
    std::string original() const { return scratch_.original(); }
    std::string copy(int i) const { return scratch_.path(copyName(i)); }

private:
    static std::string copyName(int i) { return "copy" + std::to_string(i) + ".img"; }
    worker_benchmark::ScratchDisks scratch_{"disk-io-bench"};
};

double Workers(WorkerDialog& dialog, const Disks& disks)
{
    std::map<char, std::shared_ptr<dos::drives::Drive>> drives;
    drives['A'] = std::make_shared<dos::drives::ImageFileDrive>(disks.original());
    for (int i = 0; i < Copies; ++i)
        drives[static_cast<char>('B' + i)] = std::make_shared<dos::drives::ImageFileDrive>(disks.copy(i));
    dos::drives::SetDriveTable(drives);
    SoftwareEntry entry{};
    entry.diskType = 'B';
    entry.diskCount = 1;
    DiskType& type = definitionTables.diskTypes[1];
    CopyJob job{};
    job.entry = &entry;
    job.copies = Copies;

    const Clock::time_point start = Clock::now();
    type.sourceDrive = 'A';
    if (dialog.runWorker(ReadWorker, job) != NO_ERROR)
        Die("the read failed");
    for (int i = 0; i < Copies; ++i) {
        type.targetDrive = static_cast<char>('B' + i);
        if (dialog.runWorker(WriteWorker, job) != NO_ERROR)
            Die("a write failed");
    }
    const double ms = MsSince(start);
    FreeCopyBuffers(job);
    return ms;
}

int OpenLocked(const std::string& path, int access)
{
    const int fd = ::open(path.c_str(), access | O_CLOEXEC);
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0)
        Die("the plain loop cannot open a disk");
    return fd;
}

// The same eleven transfers, track by track, and the same flush per copy,
// into an image allocated afresh as every read allocates its own.
double PlainLoop(const Disks& disks)
{
    const Clock::time_point start = Clock::now();
    char* image = static_cast<char*>(std::calloc(1, DiskBytes));
    if (!image)
        Die("no memory for the image");
    const int in = OpenLocked(disks.original(), O_RDONLY);
    for (std::size_t at = 0; at < DiskBytes; at += Track)
        if (::pread(in, image + at, Track, static_cast<off_t>(at)) != static_cast<ssize_t>(Track))
            Die("the plain loop cannot read");
    ::close(in);
    for (int i = 0; i < Copies; ++i) {
        const int out = OpenLocked(disks.copy(i), O_RDWR);
        for (std::size_t at = 0; at < DiskBytes; at += Track)
            if (::pwrite(out, image + at, Track, static_cast<off_t>(at)) != static_cast<ssize_t>(Track))
                Die("the plain loop cannot write");
        ::fdatasync(out);
        ::close(out);
    }
    std::free(image);
    return MsSince(start);
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc >= 2 ? std::atoi(argv[1]) : 21;
    if (rounds < 1)
        Die("usage: disk_io_benchmark [rounds]");
    Disks disks;
    WorkerDialog dialog;
    side_by_side::Pair pair{"Copy, 1 read + 10 writes (image drives)", "workers", "plain loop", 1.5, {}, {}};
    for (int round = 0; round < rounds; ++round) {
        if (side_by_side::ProgramFirst(round)) {
            pair.programMs.push_back(Workers(dialog, disks));
            pair.baselineMs.push_back(PlainLoop(disks));
        } else {
            pair.baselineMs.push_back(PlainLoop(disks));
            pair.programMs.push_back(Workers(dialog, disks));
        }
    }
    side_by_side::PrintHeader();
    side_by_side::Print(pair);
    std::printf("progress messages handled per run: %lu\n",
                static_cast<unsigned long>(WorkerDialog::progressSeen / static_cast<ULONG>(rounds)));
    return 0;
}
