#include "duplicate/dialogs/copy_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

std::string Verification(const CopyLogEvent& event)
{
    if (event.copy < 1)
        return event.unreadable ? "unreadable" : "-";
    if (event.incomplete)
        return "incomplete";
    return event.verified ? "verified" : "unverified";
}

bool Complain(const std::string& path, const char* why)
{
    std::fprintf(stderr, "brinekeg: %s: the copy log cannot be written: %s; the copy goes on\n",
                 path.empty() ? "copies.log" : path.c_str(), why);
    return false;
}

bool Complain(const std::string& path, int error)
{
    return Complain(path, std::strerror(error));
}

// Another program's record is written in microseconds; a lock held longer
// than this is not waited for on the GUI thread.
constexpr int kLockAttempts = 20;
constexpr useconds_t kLockPause = 5000;

// The log, opened for appending only as a plain file: without waiting (a
// FIFO there has no reader to wait for) and without following a symbolic
// link. -1, with *why, for anything else.
int OpenLog(const std::string& path, const char** why)
{
    const int fd =
        ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
               kLogFileMode);
    if (fd < 0) {
        const int error = errno;
        *why = error == ELOOP   ? "it is a symbolic link"
               : error == ENXIO ? "it is no plain file"
                                : std::strerror(error);
        return -1;
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        *why = "it is no plain file";
        return -1;
    }
    return fd;
}

// Two programs logging at once: each appends and, on a short write, rolls
// back only its own record.
bool LockLog(int fd)
{
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        ::usleep(kLockPause);
    }
    return false;
}

// Whether the log is empty or its last line has its line end; a crash can
// leave one without.
bool EndsWithLineEnd(int fd, off_t size)
{
    char last = '\n';
    return size == 0 || (::pread(fd, &last, 1, size - 1) == 1 && last == '\n');
}

// Writes the whole record at the end or, when the disk takes only part of
// it, takes that part back: no half line is left for the next to be glued
// onto. 0, or the reason it was not written.
int AppendWhole(int fd, off_t before, const std::string& record)
{
    std::size_t done = 0;
    while (done < record.size()) {
        const ssize_t written = ::write(fd, record.data() + done, record.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : ENOSPC;
            if (done > 0 && ::ftruncate(fd, before) != 0)
                return errno;
            return error;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

}  // namespace

// The image as the read allocated it: bytes per sector x total sectors.
std::string CopyImageDigest(const CopyJob& job)
{
    const std::size_t bytes = std::size_t{job.bpb.bytesPerSector} * job.bpb.totalSectors;
    return job.image ? platform::sha256Hex(job.image, bytes) : std::string(64, '-');
}

// The place the write stopped: the track after the last one written.
std::string WhereItStopped(const CopyLogEvent& event, const BIOSPARAMETERBLOCK& bpb)
{
    std::string text =
        std::to_string(event.tracksDone) + " of " + std::to_string(event.trackCount) + " tracks written";
    if (bpb.heads > 0 && event.tracksDone < event.trackCount)
        text += ", cut short at cylinder " + std::to_string(event.tracksDone / bpb.heads) + " head " +
                std::to_string(event.tracksDone % bpb.heads);
    return text;
}

std::string BadSectorsSaid(const CopyLogEvent& event)
{
    const std::string count = std::to_string(event.badSectors.size()) + " bad sector" +
                              (event.badSectors.size() == 1 ? "" : "s") + " (cylinder/head/sector) ";
    std::string how;
    if (event.unreadable)
        how = "the read ended at ";
    else if (event.copy < 1)
        how = "rescued, the marker in place of ";
    else
        how = "a rescued original's, the marker in place of ";
    return how + count + BadSectorList(event.badSectors);
}

std::string Remarks(const CopyLogEvent& event, const BIOSPARAMETERBLOCK& bpb)
{
    std::string text;
    if (event.incomplete)
        text = WhereItStopped(event, bpb);
    if (!event.badSectors.empty())
        text += (text.empty() ? "" : "; ") + BadSectorsSaid(event);
    return text.empty() ? "-" : text;
}

std::string MediumOf(char letter)
{
    DRIVEINFO info{};
    if (DosQueryDriveInfo(letter, &info) != NO_ERROR || info.medium[0] == '\0')
        return std::string();
    return info.medium;
}

std::string BadSectorList(const std::vector<BadSector>& sectors, std::size_t most)
{
    std::string list;
    std::size_t shown = 0;
    for (const BadSector& s : sectors) {
        if (most && shown == most) {
            list += " and " + std::to_string(sectors.size() - shown) + " more";
            break;
        }
        list += (list.empty() ? "" : " ") + std::to_string(s.cylinder) + "/" + std::to_string(s.head) + "/" +
                std::to_string(s.sector);
        ++shown;
    }
    return list;
}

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
        Field(platform::cp437ToUtf8(entry.name.c_str())),
        OfTotal("disk", event.disk, entry.diskCount),
        event.copy < 1 ? std::string("original") : OfTotal("copy", event.copy, job.copies),
        Field(DriveText(event.drive)),  // a path, in the file system's own bytes
        Geometry(job.bpb),
        event.unreadable ? std::string("-")
                         : CopyImageDigest(job),  // half a disk has no checksum worth having
        Verification(event),
        event.medium.empty() ? std::string("-") : Field(event.medium),
        Remarks(event, job.bpb),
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
    const char* why = nullptr;
    const int fd = OpenLog(path, &why);
    if (fd < 0)
        return Complain(path, why);
    struct stat info { };
    if (!LockLog(fd) || ::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return Complain(path, error == EWOULDBLOCK ? "another program holds it" : std::strerror(error));
    }
    const std::string record =
        (EndsWithLineEnd(fd, info.st_size) ? "" : "\n") + CopyLogLine(job, event) + "\n";
    const int error = AppendWhole(fd, info.st_size, record);
    ::close(fd);  // and with it the lock
    if (error != 0)
        return Complain(path, error);
    return true;
}

bool LogCompletedStep(const CopyJob& job, SHORT disk, SHORT copy)
{
    const bool original = copy < 1;
    const char drive = original ? SourceDriveOf(job) : TargetDriveOf(job);
    CopyLogEvent event{std::time(nullptr), disk, copy, drive, original ? FALSE : job.verified,
                       MediumOf(drive)};
    if (job.rescued) {
        event.badSectors = job.badSectors;
        event.rescued = true;
    }
    return LogCopyStep(job, event);
}

bool LogUnreadableOriginal(const CopyJob& job, SHORT disk)
{
    const char drive = SourceDriveOf(job);
    CopyLogEvent event{std::time(nullptr), disk, 0, drive, FALSE, MediumOf(drive)};
    event.unreadable = true;
    event.badSectors = job.badSectors;
    return LogCopyStep(job, event);
}

bool LogIncompleteCopy(const CopyJob& job, SHORT disk, SHORT copy)
{
    if (job.tracksTried == 0)
        return false;
    const char drive = TargetDriveOf(job);
    CopyLogEvent event{std::time(nullptr), disk, copy, drive, FALSE, MediumOf(drive)};
    event.incomplete = true;
    if (job.rescued) {
        event.badSectors = job.badSectors;
        event.rescued = true;
    }
    event.tracksDone = job.tracksDone;
    event.trackCount = job.trackCount;
    return LogCopyStep(job, event);
}

// A field as it stands, without the blanks that pad it.
std::string Unpadded(const char* text)
{
    std::string s = platform::cp437ToUtf8(text);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string CopyTitle(const CopyJob& job, SHORT disk, SHORT copy)
{
    std::string title = Unpadded(job.entry->name);
    const std::string version = Unpadded(job.entry->version);
    if (!version.empty())
        title += " " + version;
    return title + " - " + OfTotal("disk", disk, job.entry->diskCount) + " - copy " + std::to_string(copy);
}

std::string DescribeIncompleteCopy(const CopyJob& job, SHORT disk, SHORT copy)
{
    return OfTotal("copy", copy, job.copies) + " of " + OfTotal("disk", disk, job.entry->diskCount) + " of " +
           platform::cp437ToUtf8(job.entry->name.c_str()) + " to " + std::string(1, TargetDriveOf(job)) + ":";
}
