// What the benchmarks of the disk workers share: image files of 1.44 MB
// in a scratch folder of their own, and the progress dialog's part, an
// object window that takes every post while a worker runs to its
// completion.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "duplicate/workers/copy_job.h"
#include "duplicate/workers/progress_messages.h"
#include "platform/dos/dos.h"
#include "platform/pm/pm.h"
#include "program_state/shell_state.h"

namespace worker_benchmark {

constexpr std::size_t DiskBytes = 1474560;
constexpr std::size_t TrackBytes = 9216;

// A folder named after the benchmark and this process, with "original.img"
// holding a different byte pattern on every track; gone with the object.
class ScratchDisks {
public:
    explicit ScratchDisks(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(folder_);
        std::vector<char> bytes(DiskBytes);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 31 + i / TrackBytes);
        std::ofstream(original(), std::ios::binary).write(bytes.data(), bytes.size());
    }
    ~ScratchDisks() { std::filesystem::remove_all(folder_); }
    ScratchDisks(const ScratchDisks&) = delete;
    ScratchDisks& operator=(const ScratchDisks&) = delete;

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    std::string original() const { return path("original.img"); }
    // A freshly formatted image (every byte 0xF6) named `name`; its path.
    std::string formatted(const std::string& name) const
    {
        std::ofstream(path(name), std::ios::binary) << std::string(DiskBytes, '\xF6');
        return path(name);
    }

private:
    std::filesystem::path folder_;
};

// The progress dialog's part: handles every post until the worker's
// completion, counting the progress posts.
class WorkerDialog {
public:
    WorkerDialog()
    {
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        WinRegisterClass(hab_, "BenchDialog", Proc, 0, 0);
        progressDialog =
            WinCreateWindow(HWND_OBJECT, "BenchDialog", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
        DosCreateEventSem(nullptr, &stopEvent, DC_SEM_SHARED, FALSE);
    }

    // Runs worker on job and gives back what its completion message says.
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

    static inline ULONG progressSeen = 0;  // UM_PROGRESS messages handled

private:
    static MRESULT Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg == UM_PROGRESS)
            ++progressSeen;
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }

    HAB hab_;
    HMQ hmq_;
};

}  // namespace worker_benchmark
