#include "app/data_folder_check.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

}  // namespace

std::optional<std::string> WhyDataFileCannotBeMade(const std::string& path)
{
    struct stat info{};
    if (lstat(path.c_str(), &info) == 0 || errno != ENOENT)
        return std::nullopt;  // there (or not known to be missing): the load has said what it found
    const std::string folder = folderOf(path);
    if (stat(folder.c_str(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return path + ": its folder " + folder + " does not exist";
        return path + ": its folder " + folder + " cannot be reached: " + std::strerror(error);
    }
    if (!S_ISDIR(info.st_mode))
        return path + ": " + folder + " is not a folder";
    // The save writes a new file beside it and renames it into place.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return path + ": its folder " + folder + " cannot take a new file: " + std::strerror(errno);
    return std::nullopt;
}
