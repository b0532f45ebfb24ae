// The places an export may not write: the data file (through any link or
// spelling of its name), its new file and its lock file, the same for the
// export's own new file, and any file that begins like a catalogue.
#include "catalog/export_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "catalog/sort_orders.h"
#include "platform/base/atomic_file.h"
#include "platform/base/instance_lock.h"
#include "program_state/shell_state.h"

namespace {

// The longest first line looked at: a signature line is far shorter.
constexpr std::size_t FIRST_LINE_LOOKED_AT = 256;

struct Place {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  // the last component, when the file is not there
};

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string lastComponent(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where path leads, links followed: the file itself when it is there, else
// its folder and its name there; nullopt when neither can be found.
std::optional<Place> placeOf(const std::string& path)
{
    const std::optional<std::string> target = base::resolveLinks(path);
    if (!target)
        return std::nullopt;
    struct stat info { };
    if (::stat(target->c_str(), &info) == 0)
        return Place{info.st_dev, info.st_ino, {}};
    if (::stat(folderOf(*target).c_str(), &info) != 0)
        return std::nullopt;
    return Place{info.st_dev, info.st_ino, lastComponent(*target)};
}

bool samePlace(const std::optional<Place>& a, const std::optional<Place>& b)
{
    return a && b && a->device == b->device && a->inode == b->inode && a->name == b->name;
}

// Whether the file at path is a plain file whose first line is the
// catalogue's signature line, as the reader compares it.
bool beginsLikeACatalogue(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info { };
    std::array<char, FIRST_LINE_LOOKED_AT + 1> line{};
    ssize_t length = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        length = ::read(fd, line.data(), FIRST_LINE_LOOKED_AT);
    ::close(fd);
    if (length <= 0)
        return false;
    line[static_cast<std::size_t>(length)] = '\0';
    line[std::strcspn(line.data(), "\r\n")] = '\0';
    return CompareNoCase(line.data(), fileSignature) == 0;
}

struct Guarded {
    std::string (*nameFor)(const std::string& dataFile);
    const char* what;  // what outPath would overwrite
};

std::string itself(const std::string& dataFile)
{
    return dataFile;
}

// The data file's names that the export must leave alone.
constexpr Guarded guardedNames[] = {
    {itself, "the data file"},
    {base::temporaryNameFor, "the data file's new file"},
    {base::lockNameFor, "the data file's lock file"},
};

std::string refusal(const std::string& outPath, const std::string& what, const std::string& dataFile)
{
    return outPath + ": not written: it is " + what + "; the CSV of " + dataFile +
           " never takes a catalogue's place";
}

}  // namespace

std::optional<std::string> ExportTargetRefusal(const std::string& dataFile, const std::string& outPath)
{
    if (outPath == "-")
        return std::nullopt;
    // The export writes outPath and, beside the file it leads to, its new file.
    const std::optional<std::string> outTarget = base::resolveLinks(outPath);
    const std::optional<Place> written[] = {
        placeOf(outPath),
        outTarget ? placeOf(base::temporaryNameFor(*outTarget)) : std::nullopt,
    };
    const std::optional<std::string> dataTarget = base::resolveLinks(dataFile);
    for (const Guarded& guarded : guardedNames) {
        const std::optional<Place> kept = placeOf(guarded.nameFor(dataTarget ? *dataTarget : dataFile));
        for (const std::optional<Place>& place : written) {
            if (samePlace(place, kept))
                return refusal(outPath, guarded.what, dataFile);
        }
    }
    if (beginsLikeACatalogue(outPath))
        return refusal(outPath, std::string("another catalogue (its first line is ") + fileSignature + ")",
                       dataFile);
    return std::nullopt;
}
