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
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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
#include "tests/support/side_by_side.h"

namespace {

constexpr std::size_t DiskBytes = 1474560;
constexpr int Copies = 10;
constexpr std::size_t Track = 9216;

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
        folder_ = std::filesystem::temp_directory_path() / ("disk-io-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        std::vector<char> bytes(DiskBytes);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 31 + i / Track);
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

// The progress dialog's part: handle every post until the worker's completion.
class Dialog {
public:
    Dialog()
    {
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        WinRegisterClass(hab_, "BenchDialog", Proc, 0, 0);
        hwnd_ =
            WinCreateWindow(HWND_OBJECT, "BenchDialog", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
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
                result = static_cast<APIRET>(reinterpret_cast<ULONG_PTR>(msg.mp1));
                break;
            }
        }
        DosWaitThread(&tid, DCWW_WAIT);
        return result;
    }

    static ULONG progressSeen;  // UM_PROGRESS messages handled

private:
    static MRESULT Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg == UM_PROGRESS)
            ++progressSeen;
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }

    HAB hab_;
    HMQ hmq_;
    HWND hwnd_;
};
ULONG Dialog::progressSeen = 0;

double Workers(Dialog& dialog, const Disks& disks)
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
    Dialog dialog;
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
                static_cast<unsigned long>(Dialog::progressSeen / static_cast<ULONG>(rounds)));
    return 0;
}
