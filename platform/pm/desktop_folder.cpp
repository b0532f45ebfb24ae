/*
 * Logs each requested path under a mutex before asking the backend to show it, so a request that
 * fails is recorded too.
 */
#include "platform/pm/desktop_folder.h"

#include <mutex>

#include "platform/pm/backend.h"

namespace {

struct FolderLog {
    std::mutex mutex;
    std::vector<std::string> folders;
};

FolderLog& folderLog()
{
    static FolderLog* log = new FolderLog;  // asked by threads still running at exit
    return *log;
}

}  // namespace

BOOL PmOpenFolder(const std::string& path)
{
    {
        FolderLog& log = folderLog();
        std::lock_guard lock(log.mutex);
        log.folders.push_back(path);
    }
    // The log's lock is already released here, so a slow backend call does not hold up
    // foldersOpened().
    return pm::haveBackend() && pm::backend().openFolder(path) ? TRUE : FALSE;
}

namespace pm {

std::vector<std::string> foldersOpened()
{
    FolderLog& log = folderLog();
    std::lock_guard lock(log.mutex);
    return log.folders;
}

}  // namespace pm
