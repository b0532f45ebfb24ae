// One original read and ten copies written, side by side in one run: through
// the disk workers on image drives, and by two plain loops in this process
// that do the same transfers (one 9216-byte track a request). The first
// writes each copy's file in place, opened, locked, written and flushed with
// fdatasync. The second writes each copy as a write that cannot be half done
// must, as the image drive does: into a new file beside the target, begun as
// a copy of it, the same tracks, fdatasync, the rename over the target and
// an fsync of the folder: the floor under a safe replacement written track
// by track. The third is the floor under the image drive's own way: the new
// file's room taken, the whole image written to it in one write, and the same
// flushes and rename. The four sides take turns, round after round.
// Run by hand:  build/tests/benchmarks/disk_io/disk_io_benchmark [rounds]
// It measures and prints; it passes no judgement.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
char* ReadOriginal(const Disks& disks)
{
    char* image = static_cast<char*>(std::calloc(1, DiskBytes));
    if (!image)
        Die("no memory for the image");
    const int in = OpenLocked(disks.original(), O_RDONLY);
    for (std::size_t at = 0; at < DiskBytes; at += Track)
        if (::pread(in, image + at, Track, static_cast<off_t>(at)) != static_cast<ssize_t>(Track))
            Die("the plain loop cannot read");
    ::close(in);
    return image;
}

void WriteTracks(int out, const char* image)
{
    for (std::size_t at = 0; at < DiskBytes; at += Track)
        if (::pwrite(out, image + at, Track, static_cast<off_t>(at)) != static_cast<ssize_t>(Track))
            Die("the plain loop cannot write");
}

double PlainLoop(const Disks& disks)
{
    const Clock::time_point start = Clock::now();
    char* image = ReadOriginal(disks);
    for (int i = 0; i < Copies; ++i) {
        const int out = OpenLocked(disks.copy(i), O_RDWR);
        WriteTracks(out, image);
        ::fdatasync(out);
        ::close(out);
    }
    std::free(image);
    return MsSince(start);
}

// A copy that replaces its target whole or not at all: a new file beside
// it, with its permissions, flushed before it takes the target's name, and
// the folder after.
struct Replacement {
    int old = -1;  // the target, locked
    int out = -1;  // the new file
    struct stat target{};
    std::string folder, name;
};

Replacement BeginReplacing(const std::string& target)
{
    Replacement r;
    r.old = OpenLocked(target, O_RDWR);
    if (fstat(r.old, &r.target) != 0)
        Die("the plain loop cannot see a disk");
    const std::size_t slash = target.rfind('/');
    r.folder = target.substr(0, slash);
    r.name = r.folder + "/." + target.substr(slash + 1) + ".new-" + std::to_string(getpid());
    r.out = ::open(r.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (r.out < 0 || fchmod(r.out, r.target.st_mode & 07777) != 0)
        Die("the plain loop cannot make a new file");
    return r;
}

void FinishReplacing(Replacement& r, const std::string& target)
{
    if (::fdatasync(r.out) != 0 || ::rename(r.name.c_str(), target.c_str()) != 0)
        Die("the plain loop cannot replace a disk");
    const int dir = ::open(r.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0)
        Die("the plain loop cannot flush the folder");
    ::close(dir);
    ::close(r.out);
    ::close(r.old);
}

// The new file begins as a copy of the target made in the kernel (the
// fastest start measured on ext4, ahead of fallocate, ftruncate and an
// empty file) and takes the tracks one by one.
void ReplaceWhole(const std::string& target, const char* image)
{
    Replacement r = BeginReplacing(target);
    loff_t in = 0, to = 0;
    if (copy_file_range(r.old, &in, r.out, &to, static_cast<std::size_t>(r.target.st_size), 0) !=
        r.target.st_size)
        Die("the plain loop cannot begin a new file");
    WriteTracks(r.out, image);
    FinishReplacing(r, target);
}

// The same replacement with the new file written whole in one write, into
// room taken for it first.
void ReplaceInOneWrite(const std::string& target, const char* image)
{
    Replacement r = BeginReplacing(target);
    if (fallocate(r.out, 0, 0, static_cast<off_t>(DiskBytes)) != 0)
        Die("the plain loop cannot begin a new file");
    if (::pwrite(r.out, image, DiskBytes, 0) != static_cast<ssize_t>(DiskBytes))
        Die("the plain loop cannot write");
    FinishReplacing(r, target);
}

double SafeLoop(const Disks& disks, void (*replace)(const std::string& target, const char* image))
{
    const Clock::time_point start = Clock::now();
    char* image = ReadOriginal(disks);
    for (int i = 0; i < Copies; ++i)
        replace(disks.copy(i), image);
    std::free(image);
    return MsSince(start);
}

// The sides, in the order of their turns in round 0.
enum Side {
    Program,
    InPlace,
    Replaced,
    WrittenWhole,
    Sides
};

// Which side goes in which turn of a round: each side takes each turn in
// as many rounds.
Side TurnOf(int round, int turn)
{
    return static_cast<Side>((round + turn) % Sides);
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc >= 2 ? std::atoi(argv[1]) : 21;
    if (rounds < 1)
        Die("usage: disk_io_benchmark [rounds]");
    Disks disks;
    WorkerDialog dialog;
    const std::array<std::function<double()>, Sides> run = {
        [&] { return Workers(dialog, disks); },
        [&] { return PlainLoop(disks); },
        [&] { return SafeLoop(disks, ReplaceWhole); },
        [&] { return SafeLoop(disks, ReplaceInOneWrite); },
    };
    std::array<std::vector<double>, Sides> ms;
    const std::string loadBefore = side_by_side::LoadAverage();
    for (int round = 0; round < rounds; ++round)
        for (int turn = 0; turn < Sides; ++turn) {
            const Side side = TurnOf(round, turn);
            ms[side].push_back(run[side]());
        }
    const std::string loadAfter = side_by_side::LoadAverage();
    const side_by_side::Pair rows[] = {
        {"Copy, 1 read + 10 writes (image drives)", "workers", "plain loop in place", 1.3, ms[Program],
         ms[InPlace]},
        {"The same against the safe replacement", "workers", "plain loop, new file", 0, ms[Program],
         ms[Replaced]},
        {"The same against one write of a new file", "workers", "plain loop, new file whole", 0,
         ms[Program], ms[WrittenWhole]},
        {"The safe replacement alone", "plain loop, new file", "plain loop in place", 0, ms[Replaced],
         ms[InPlace]},
        {"The same written whole", "plain loop, new file whole", "plain loop in place", 0, ms[WrittenWhole],
         ms[InPlace]},
    };
    side_by_side::PrintHeader();
    for (const side_by_side::Pair& row : rows)
        side_by_side::Print(row);
    std::printf("load average before the run %s, after it %s\n", loadBefore.c_str(), loadAfter.c_str());
    std::printf("progress messages handled per run: %lu\n",
                static_cast<unsigned long>(WorkerDialog::progressSeen / static_cast<ULONG>(rounds)));
    return 0;
}
