#include "platform/dos/drives/folder_drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/base/ascii.h"
#include "platform/dos/drives/file_io.h"
#include "platform/dos/drives/linux_errors.h"
#include "platform/dos/drives/temporary_files.h"

namespace dos::drives {

namespace {

constexpr const char* CopyPrefix = "copy-";
constexpr const char* CopySuffix = ".img";
// A copy being made: the stem, then the maker's process id and a random part.
constexpr const char* TemporaryStem = ".copy-in-progress-";

bool endsWithNoCase(const std::string& name, const char* suffix)
{
    // Only the name is lowered, so the suffix must be passed in lower case.
    const std::size_t n = std::char_traits<char>::length(suffix);
    if (name.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (ascii::toLower(name[name.size() - n + i]) != suffix[i])
            return false;
    return true;
}

// The number of a copy this drive left ("copy-0012.img" -> 12); nullopt for
// any other name, "copy-0000.img" too. Digits beyond any number give the
// largest, so that no name after it can be made.
std::optional<std::uint64_t> copyNumber(std::string_view name)
{
    constexpr std::string_view prefix = CopyPrefix, suffix = CopySuffix;
    // The <= leaves room for at least one digit between prefix and suffix.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return std::nullopt;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (!std::all_of(digits.begin(), digits.end(), ascii::isDigit))
        return std::nullopt;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc::result_out_of_range)
        return std::numeric_limits<std::uint64_t>::max();
    if (error != std::errc{} || end != digits.data() + digits.size() || number == 0)
        return std::nullopt;
    return number;
}

// The name of a copy named after its title: "... - disk 1 of 2 - copy 3.img",
// perhaps with " (2)" before the ".img".
bool isNamedCopy(std::string_view name)
{
    if (!name.ends_with(CopySuffix))
        return false;
    name.remove_suffix(std::string_view(CopySuffix).size());
    auto digitsBefore = [](std::string_view& s) {
        std::size_t n = 0;
        while (n < s.size() && ascii::isDigit(s[s.size() - 1 - n]))
            ++n;
        s.remove_suffix(n);
        return n > 0;
    };
    auto cut = [](std::string_view& s, std::string_view tail) {
        if (!s.ends_with(tail))
            return false;
        s.remove_suffix(tail.size());
        return true;
    };
    if (name.ends_with(")")) {
        std::string_view rest = name.substr(0, name.size() - 1);
        if (digitsBefore(rest) && cut(rest, " ("))
            name = rest;
    }
    return digitsBefore(name) && cut(name, " - copy ") && digitsBefore(name) && cut(name, " of ") &&
           digitsBefore(name) && cut(name, " - disk ");
}

// Every byte kept but those that no file system or desktop takes well in a
// name: '/' and '\\' become '-', control characters and : * ? " < > | an
// underscore, as do leading dots and blanks (a name never hides itself);
// cut to leave room for " (99).img" within a name's 255 bytes, never inside
// a character.
std::string portableFileName(const std::string& title)
{
    std::string name;
    for (char c : title) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\')
            name += '-';
        else if (u < 0x20 || u == 0x7F || std::string_view(":*?\"<>|").find(c) != std::string_view::npos)
            name += '_';
        else
            name += c;
    }
    for (char& c : name) {
        if (c != '.' && c != ' ')
            break;
        c = '_';
    }
    constexpr std::size_t kLongest = 255 - std::char_traits<char>::length(" (99).img");
    if (name.size() > kLongest) {
        std::size_t end = kLongest;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            --end;  // a UTF-8 character's continuation bytes stay with it
        name.resize(end);
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    return name.empty() ? std::string("copy") : name;
}

// The candidates for a named copy, in order: the title, then " (2)" to " (99)".
std::string namedCopy(const std::string& base, int attempt)
{
    return attempt == 0 ? base + CopySuffix : base + " (" + std::to_string(attempt + 1) + ")" + CopySuffix;
}

std::vector<std::string> regularFiles(const std::string& folder)
{
    // A folder that cannot be opened gives an empty list. The sort is needed by the binary search
    // in open(), as directory order is arbitrary.
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string CopyName(std::uint64_t number)
{
    char name[48];
    // Four digits is a minimum width: 12 gives copy-0012.img and 12345 gives copy-12345.img. The
    // longest 64-bit number has 20 digits, so the buffer has room.
    std::snprintf(name, sizeof name, "%s%04llu%s", CopyPrefix, static_cast<unsigned long long>(number),
                  CopySuffix);
    return name;
}

}  // namespace

// The format is kept by pointer for later blank disks and describe(), so it must outlive the
// drive.
FolderDrive::FolderDrive(std::string folder, const StandardFormat& blankFormat)
    : folder_(std::move(folder)), blankFormat_(&blankFormat), blank_(ParameterBlockOf(blankFormat))
{
}

std::vector<std::string> FolderDrive::originals() const
{
    std::vector<std::string> images;
    for (const std::string& name : regularFiles(folder_))
        if ((endsWithNoCase(name, ".img") || endsWithNoCase(name, ".ima")) && !copyNumber(name) &&
            !isNamedCopy(name))
            images.push_back(name);
    return images;
}

std::optional<std::string> FolderDrive::nextCopyName() const
{
    // Gaps are not refilled: with copies 1 and 3 present the next is 4. The check for the largest
    // value keeps the addition from wrapping to 0.
    std::uint64_t highest = 0;
    for (const std::string& name : regularFiles(folder_))
        highest = std::max(highest, copyNumber(name).value_or(0));
    if (highest == std::numeric_limits<std::uint64_t>::max())
        return std::nullopt;
    return CopyName(highest + 1);
}

APIRET FolderDrive::open()
{
    if (open_)
        return ERROR_DEVICE_IN_USE;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (!std::filesystem::is_directory(folder_, error))
        return ERROR_NOT_READY;
    // A copy a process that died left half made is of no use to anyone.
    RemoveLeftoverTemporaries(folder_, TemporaryStem);

    // The next original after the one last read whole, else the first.
    const std::vector<std::string> images = originals();
    auto next = std::upper_bound(images.begin(), images.end(), lastCompleted_);
    if (next == images.end())
        next = images.begin();
    image_.reset();
    imageName_.clear();
    if (next != images.end()) {
        auto image =
            std::make_unique<ImageFileDrive>(folder_ + "/" + *next, ImageFileDrive::Access::WriteProtected);
        if (APIRET rc = image->open())
            return rc;
        image_ = std::move(image);
        imageName_ = *next;
    }
    open_ = true;
    tracked_ = Geometry{};
    tracksRead_.clear();
    tracksWritten_.clear();
    loadNextOnClose_ = false;
    freshBlankOnClose_ = false;
    title_.clear();
    return NO_ERROR;
}

void FolderDrive::close()
{
    if (!open_)
        return;
    if (image_)
        image_->close();
    lastSeenDisk_ = loadedDisk();
    image_.reset();
    if (loadNextOnClose_)
        lastCompleted_ = imageName_;
    if (freshBlankOnClose_) {
        blank_ = MemoryDisk(ParameterBlockOf(*blankFormat_));
        ++blankNumber_;
    }
    open_ = false;
}

// An original by its name, a blank disk by its number.
std::string FolderDrive::loadedDisk() const
{
    return holdsBlank() ? "blank " + std::to_string(blankNumber_) : "original " + imageName_;
}

MediumChange FolderDrive::queryMediumChange()
{
    if (!open_)
        return MediumChange::CannotTell;
    std::string now = loadedDisk();
    const bool same = now == lastSeenDisk_;
    lastSeenDisk_ = std::move(now);
    return same ? MediumChange::NotChanged : MediumChange::Changed;
}

APIRET FolderDrive::queryParameters(BIOSPARAMETERBLOCK& bpb)
{
    if (holdsBlank())
        bpb = blank_.parameters();
    else if (APIRET rc = image_->queryParameters(bpb))
        return rc;
    startTracking(geometryOf(bpb));
    return NO_ERROR;
}

APIRET FolderDrive::setParameters(const BIOSPARAMETERBLOCK& bpb)
{
    // The image was opened write-protected, so it refuses this with ERROR_WRITE_PROTECT, as it
    // does writes and formats.
    if (!holdsBlank())
        return image_->setParameters(bpb);
    if (!isUsable(geometryOf(bpb)))
        return ERROR_INVALID_PARAMETER;
    blank_.setParameters(bpb);
    startTracking(geometryOf(bpb));
    return NO_ERROR;
}

void FolderDrive::startTracking(const Geometry& geometry)
{
    // Asking for the parameters again midway must not lose the marks; only a changed geometry
    // starts the count afresh.
    if (geometry == tracked_)
        return;
    tracked_ = geometry;
    tracksRead_.assign(geometry.trackCount(), false);
    tracksWritten_.assign(geometry.trackCount(), false);
    readCount_ = writtenCount_ = 0;
}

// True when this made the set complete.
bool FolderDrive::markTrack(std::vector<bool>& tracks, ULONG& count, USHORT cylinder, USHORT head)
{
    // With 2 heads, cylinder 5 head 1 is index 11. Tracks may come in any order, and a repeated
    // one counts once, so a retry cannot complete the set early.
    const std::size_t index = std::size_t{cylinder} * tracked_.heads + head;
    if (index >= tracks.size() || tracks[index])
        return false;
    tracks[index] = true;
    return ++count == tracks.size();
}

APIRET FolderDrive::readTrack(const TrackRequest& request, BYTE* data)
{
    if (tracksRead_.empty()) {
        BIOSPARAMETERBLOCK bpb;
        if (APIRET rc = queryParameters(bpb))
            return rc;
    }
    APIRET rc = holdsBlank() ? blank_.readTrack(request, data) : image_->readTrack(request, data);
    if (rc == NO_ERROR && markTrack(tracksRead_, readCount_, request.cylinder, request.head)) {
        loadNextOnClose_ = !holdsBlank();
        if (!holdsBlank())  // a blank read back is still the copy it became
            lastMedium_ = folder_ + "/" + imageName_;
    }
    return rc;
}

APIRET FolderDrive::writeTrack(const TrackRequest& request, const BYTE* data)
{
    if (!holdsBlank())
        return image_->writeTrack(request, data);
    if (tracksWritten_.empty())
        startTracking(blank_.geometry());
    // A folder whose copy numbers are used up takes no numbered copy:
    // refused before the first track rather than after the last.
    if (writtenCount_ == 0 && title_.empty() && !nextCopyName())
        return ERROR_DISK_FULL;
    if (APIRET rc = blank_.writeTrack(request, data))
        return rc;
    if (markTrack(tracksWritten_, writtenCount_, request.cylinder, request.head))
        return saveBlankAsCopy();
    return NO_ERROR;
}

APIRET FolderDrive::formatTrack(const FormatRequest& request)
{
    if (!holdsBlank())
        return image_->formatTrack(request);
    // Formatting marks no track as written, so a format alone leaves no copy in the folder.
    return blank_.formatTrack(request);
}

namespace {

// Whether name is, without following a link, the file open at fd.
bool namesOpenFile(const std::string& name, int fd)
{
    struct stat named { };
    struct stat held { };
    return ::lstat(name.c_str(), &named) == 0 && ::fstat(fd, &held) == 0 && named.st_dev == held.st_dev &&
           named.st_ino == held.st_ino;
}

}  // namespace

// The copy is written under a temporary name and linked into place, so a
// crash never leaves a half-written copy and two writers never share a name.
// link() never follows a link at the final name (one there is EEXIST), and
// the name linked must still be the file written.
APIRET FolderDrive::saveBlankAsCopy()
{
    std::string temporary;
    const int fd = CreateTemporary(folder_, TemporaryStem, 0644, temporary);
    if (fd < 0)
        return resultFromErrno(errno, DiskOperation::Write);
    const std::vector<BYTE>& bytes = blank_.bytes();
    bool written = writeAt(fd, bytes.data(), bytes.size(), 0) >= 0 && fdatasync(fd) == 0;
    int error = errno;
    APIRET rc = written ? ERROR_WRITE_FAULT : resultFromErrno(error, DiskOperation::Write);
    if (written) {
        const std::string base = title_.empty() ? std::string() : portableFileName(title_);
        rc = ERROR_DISK_FULL;  // unless a name is found: every one tried is taken
        for (int attempt = 0; attempt < 99; ++attempt) {
            const std::optional<std::string> name = base.empty() ? nextCopyName() : namedCopy(base, attempt);
            if (!name) {
                rc = ERROR_DISK_FULL;
                break;
            }
            const std::string final = folder_ + "/" + *name;
            if (link(temporary.c_str(), final.c_str()) == 0) {
                if (namesOpenFile(final, fd)) {
                    rc = NO_ERROR;
                    lastMedium_ = final;
                } else {
                    unlink(final.c_str());  // the temporary's name was taken over: not our copy
                    rc = ERROR_WRITE_FAULT;
                }
                break;
            }
            if (errno != EEXIST) {
                rc = resultFromErrno(errno, DiskOperation::Write);
                break;
            }
        }
    }
    ::close(fd);
    unlink(temporary.c_str());
    if (rc == NO_ERROR)
        freshBlankOnClose_ = true;
    return rc;
}

std::string FolderDrive::describe() const
{
    return "folder " + folder_ + " (blank disks " + blankFormat_->name + ")";
}

}  // namespace dos::drives
