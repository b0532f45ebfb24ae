#include "duplicate/dialogs/copy_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "catalog/software_entry.h"
#include "platform/base/atomic_file.h"
#include "platform/base/cp437.h"
#include "platform/base/sha256.h"
#include "platform/base/user_directories.h"
#include "platform/dos/devices.h"
#include "platform/dos/result_codes.h"

namespace {

constexpr unsigned kLogFolderMode = 0700;
constexpr mode_t kLogFileMode = 0600;  // what was copied when is the user's own business

// A field may hold neither the separator nor a line end.
std::string Field(std::string text)
{
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return text;
}

// 2026-12-24T13:05:09+01:00
std::string IsoTime(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[40] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string iso = text;
    if (iso.size() >= 5)
        iso.insert(iso.size() - 2, ":");  // +0100 -> +01:00
    return iso;
}

std::string OfTotal(const char* what, long n, long total)
{
    return std::string(what) + " " + std::to_string(n) + " of " + std::to_string(total);
}

std::string DriveText(char letter)
{
    DRIVEINFO info{};
    std::string text = std::string(1, letter) + ":";
    if (DosQueryDriveInfo(letter, &info) == NO_ERROR)
        text += std::string(" ") + info.description;
    return text;
}

std::string Geometry(const BIOSPARAMETERBLOCK& bpb)
{
    return std::to_string(bpb.cylinders) + "x" + std::to_string(bpb.heads) + "x" +
           std::to_string(bpb.sectorsPerTrack) + "x" + std::to_string(bpb.bytesPerSector);
}

// The image as the read allocated it: bytes per sector x total sectors.
std::string ImageDigest(const CopyJob& job)
{
    const std::size_t bytes = std::size_t{job.bpb.bytesPerSector} * job.bpb.totalSectors;
    return job.image ? platform::sha256Hex(job.image, bytes) : std::string(64, '-');
}

std::string Verification(const CopyLogEvent& event)
{
    if (event.copy < 1)
        return "-";
    return event.verified ? "verified" : "unverified";
}

bool Complain(const std::string& path, int error)
{
    std::fprintf(stderr, "brinekeg: %s: the copy log cannot be written: %s; the copy goes on\n",
                 path.empty() ? "copies.log" : path.c_str(), std::strerror(error));
    return false;
}

}  // namespace

std::string CopyLogPath()
{
    const std::string folder = platform::programDirectory(platform::XdgBase::State);
    return folder.empty() ? std::string() : folder + "/copies.log";
}

std::string CopyLogLine(const CopyJob& job, const CopyLogEvent& event)
{
    const SoftwareEntry& entry = *job.entry;
    const std::string fields[] = {
        IsoTime(event.when),
        Field(platform::cp437ToUtf8(entry.name)),
        OfTotal("disk", event.disk, entry.diskCount),
        event.copy < 1 ? std::string("original") : OfTotal("copy", event.copy, job.copies),
        Field(DriveText(event.drive)),  // a path, in the file system's own bytes
        Geometry(job.bpb),
        ImageDigest(job),
        Verification(event),
    };
    std::string line;
    for (const std::string& field : fields)
        line += (line.empty() ? "" : "\t") + field;
    return line;
}

bool LogCopyStep(const CopyJob& job, const CopyLogEvent& event)
{
    const std::string path = CopyLogPath();
    if (path.empty())
        return Complain(path, ENOENT);
    if (!base::makeDirectories(path.substr(0, path.rfind('/')), kLogFolderMode))
        return Complain(path, errno);
    const std::string line = CopyLogLine(job, event) + "\n";
    // One write to a file opened for appending: two programs logging at once
    // never mix their lines.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, kLogFileMode);
    if (fd < 0)
        return Complain(path, errno);
    const ssize_t written = ::write(fd, line.data(), line.size());
    const int error = written < 0 ? errno : ENOSPC;
    ::close(fd);
    if (written != static_cast<ssize_t>(line.size()))
        return Complain(path, error);
    return true;
}

bool LogCompletedStep(const CopyJob& job, SHORT disk, SHORT copy)
{
    const bool original = copy < 1;
    return LogCopyStep(job,
                       {std::time(nullptr), disk, copy, original ? SourceDriveOf(job) : TargetDriveOf(job),
                        original ? FALSE : job.verified});
}
