/*
 * Turns a drive configuration into one row per letter and back, and puts each row into words for
 * display. RowsOf and SettingOf convert through the table kKinds. RowLine and RowWords build code
 * page 437 text, and RowWords looks at the file system at the moment of the call, so the same row
 * can read differently later. Both take the row's path as it stands, so one that begins with ~/
 * has to go through TypedPath first.
 */
#include "prefs/drive_rows.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/base/cp437.h"
#include "platform/base/user_directories.h"
#include "platform/dos/drives/drive_detection.h"
#include "platform/dos/drives/standard_formats.h"
#include "program_state/drive_words.h"

using dos::drives::DriveKind;
using dos::drives::DriveProblem;
using dos::drives::DriveSetting;

namespace {

struct KindRow {
    RowKind row;
    DriveKind drive;
    const char* text;
};

// None has no entry, so RowKindText falls through to its own text for it and SettingOf to nullopt.
// A new RowKind needs an entry here to survive RowsOf and SettingOf.
constexpr KindRow kKinds[] = {
    {RowKind::Floppy, DriveKind::Floppy, "Floppy drive"},
    {RowKind::UsbFloppy, DriveKind::UsbFloppy, "USB floppy drive"},
    {RowKind::ImageFile, DriveKind::ImageFile, "Image file"},
    {RowKind::Folder, DriveKind::Folder, "Folder of images"},
};

// When a character has no place in code page 437, each byte of 0x80 or above becomes one '?', so a
// two-byte UTF-8 character shows as two.
std::string shown(const std::string& path)
{
    const std::string shortened = HomeShortened(path);
    if (std::optional<std::string> text = platform::utf8ToCp437(shortened))
        return *text;
    std::string ascii;
    for (char c : shortened)
        ascii.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
    return ascii;
}

std::string letterOf(const DriveRow& row)
{
    return std::string(1, row.letter) + ":";
}

std::string deviceWords(const DriveRow& row, const char* what)
{
    std::string words = letterOf(row) + " is the " + what + " " + shown(row.path) + ".";
    const std::string problem = dos::drives::DeviceAccessProblem(row.path);
    if (!problem.empty())
        words += "  " + shown(problem);
    return words;
}

// Counts .img and .ima names, in all lower or all upper case, leaving out those that start with
// copy-. A folder that cannot be opened sets error instead of throwing and counts as 0.
int imagesIn(const std::string& folder)
{
    std::error_code error;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string ext = entry.path().extension().string();
        const bool image = ext == ".img" || ext == ".ima" || ext == ".IMG" || ext == ".IMA";
        if (image && !entry.path().filename().string().starts_with("copy-"))
            ++count;
    }
    return count;
}

std::string imageWords(const DriveRow& row)
{
    const std::string start = letterOf(row) + " is the disk image " + shown(row.path);
    struct stat st;
    // Missing paths, folders and other non-files are sorted out first, so st_size is read only for
    // a regular file.
    if (stat(row.path.c_str(), &st) != 0)
        return start + ", which is not there yet: the drive is empty until it is.";
    if (S_ISDIR(st.st_mode))
        return start + ", but that is a folder: choose Folder of images for it.";
    if (!S_ISREG(st.st_mode))
        return start + ", but that is no plain file: the drive stays empty.";
    // Null for a size that is no standard format; the sentence then ends without a format name.
    const auto* format = dos::drives::formatOfSize(static_cast<std::uint64_t>(st.st_size));
    if (st.st_size == 0)
        return start + ": an empty file, an unformatted disk.";
    return start + (format ? std::string(" (") + format->name + ")." : std::string("."));
}

std::string folderWords(const DriveRow& row)
{
    const std::string start = letterOf(row) + " is the folder " + shown(row.path);
    struct stat st;
    if (stat(row.path.c_str(), &st) != 0)
        return start + ", made with the first copy written to it.";
    if (!S_ISDIR(st.st_mode))
        return start + ", but that is no folder.";
    const int images = imagesIn(row.path);
    const std::string blanks =
        std::string(row.capacity ? row.capacity->name : dos::drives::DefaultFormat().name);
    if (images == 0)
        return start + ": no images in it, so it holds a blank " + blanks +
               " disk; each copy goes in named after what it copies.";
    return start + ": " + std::to_string(images) + (images == 1 ? " image" : " images") +
           " in it, read as originals in name order; each copy goes in named after what it copies.";
}

std::string kindWords(const DriveRow& row)
{
    switch (row.kind) {
    case RowKind::None:
        return "No drive stands behind " + letterOf(row) + "  Choose a kind, or remove the letter.";
    case RowKind::Floppy:
        return deviceWords(row, "floppy drive");
    case RowKind::UsbFloppy:
        return deviceWords(row, "USB floppy drive");
    case RowKind::ImageFile:
        return imageWords(row);
    case RowKind::Folder:
        return folderWords(row);
    }
    return {};
}

}  // namespace

const char* RowKindText(RowKind kind)
{
    for (const KindRow& k : kKinds)
        if (k.row == kind)
            return k.text;
    return "None";
}

std::vector<DriveRow> RowsOf(const dos::drives::DriveConfiguration& config)
{
    std::vector<DriveRow> rows;
    for (const DriveSetting& d : config.drives) {
        // Positional, so the order must follow DriveRow's fields. A kind that kKinds lacks leaves
        // the row at None.
        DriveRow row{d.letter, RowKind::None, d.path, d.verify, d.retries, d.rescue, d.capacity, false};
        for (const KindRow& k : kKinds)
            if (k.drive == d.kind)
                row.kind = k.row;
        rows.push_back(row);
    }
    for (const DriveProblem& p : config.problems) {
        // rows grows as the loop runs, so two problems of one letter add one row, and a letter
        // that has a drive gets no second one. Letter 0 adds no row.
        const bool listed = std::any_of(rows.begin(), rows.end(), [&](const DriveRow& r) { return r.letter == p.letter; });
        if (p.letter != 0 && !listed)
            rows.push_back(DriveRow{.letter = p.letter});
    }
    std::sort(rows.begin(), rows.end(), [](const DriveRow& a, const DriveRow& b) { return a.letter < b.letter; });
    return rows;
}

std::optional<DriveSetting> SettingOf(const DriveRow& row)
{
    // The capacity goes along only for a folder; the row itself keeps it, so changing the kind
    // away and back does not lose it.
    for (const KindRow& k : kKinds)
        if (k.row == row.kind)
            return DriveSetting{row.letter, k.drive,      row.path, row.kind == RowKind::Folder ? row.capacity : nullptr,
                                row.verify, row.retries, row.rescue};
    return std::nullopt;
}

std::string RowLine(const DriveRow& row)
{
    std::string line = letterOf(row) + "  " + RowKindText(row.kind);
    if (row.kind != RowKind::None && !row.path.empty())
        line += "  " + shown(row.path);
    return line;
}

std::string RowWords(const DriveRow& row, const std::vector<DriveProblem>& problems)
{
    std::string words = kindWords(row);
    for (const DriveProblem& p : problems)
        if (p.letter == row.letter && !row.changed)
            words += "\nIn drives.conf" + (p.line ? " line " + std::to_string(p.line) : std::string()) + ": " +
                     shown(p.what);
    return words;
}

// Trims spaces at both ends before it judges the path. With the home /home/me, " ~/disks " gives
// /home/me/disks. An absolute path without outer spaces comes back unchanged, so resolving twice
// does no harm. why is written only on failure.
std::optional<std::string> TypedPath(const std::string& typed, std::string* why)
{
    std::string path = typed;
    while (!path.empty() && path.back() == ' ')
        path.pop_back();
    while (!path.empty() && path.front() == ' ')
        path.erase(path.begin());
    if (path.empty()) {
        *why = "it is empty";
        return std::nullopt;
    }
    if (path.find_first_of("\n\r") != std::string::npos) {
        *why = "a path is one line";
        return std::nullopt;
    }
    const std::string home = platform::homeDirectory();
    if (path == "~" || path.starts_with("~/")) {
        if (home.empty()) {
            *why = "there is no home folder for ~";
            return std::nullopt;
        }
        // substr(1) drops the ~ and keeps the slash; ~ alone gives the home itself. A form like
        // ~name/disks is not expanded and fails the next check.
        path = home + path.substr(1);
    }
    if (!path.starts_with('/')) {
        *why = "a path starts at / or ~/";
        return std::nullopt;
    }
    return path;
}
