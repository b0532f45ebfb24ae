// CSV export: the fields, the rows, and where they are written.
#include "catalog/csv_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/data_file.h"
#include "catalog/data_file_problem.h"
#include "catalog/definition_tables.h"
#include "catalog/software_entry.h"
#include "platform/base/atomic_file.h"
#include "platform/base/cp437.h"

namespace {

constexpr const char* kRowEnd = "\r\n";
constexpr mode_t kNewFileMode = 0666;  // less the umask, as any file the user makes

// The columns, left to right: the title in the header row and the text of
// an entry's field.
struct Column {
    const char* title;
    std::string (*text)(const SoftwareEntry& e);
};

const Column kColumns[] = {
    {"Name", [](const SoftwareEntry& e) { return std::string(e.name); }},
    {"Version", [](const SoftwareEntry& e) { return std::string(e.version); }},
    {"Disks", [](const SoftwareEntry& e) { return std::to_string(e.diskCount); }},
    {"Software Type", [](const SoftwareEntry& e) { return std::string(SoftwareTypeName(e.softwareType)); }},
    {"Disk Type", [](const SoftwareEntry& e) { return std::string(DiskTypeName(e.diskType)); }},
    {"Native OS", [](const SoftwareEntry& e) { return std::string(OsName(e.nativeOs)); }},
    {"Piracy Class", [](const SoftwareEntry& e) { return std::string(PiracyClassName(e.piracyClass)); }},
    {"Protection", [](const SoftwareEntry& e) { return std::string(ProtectionName(e.protection)); }},
    {"Obsolete", [](const SoftwareEntry& e) { return std::string(ObsoleteName(e.obsolete)); }},
    {"Install", [](const SoftwareEntry& e) { return std::string(e.installCommand); }},
    {"Run", [](const SoftwareEntry& e) { return std::string(e.runCommand); }},
    {"Comment", [](const SoftwareEntry& e) { return std::string(e.comment); }},
};

bool needsQuotes(std::string_view text)
{
    return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

void appendHeader(std::string& out)
{
    bool first = true;
    for (const Column& column : kColumns) {
        out += first ? "" : ",";
        out += CsvField(column.title);
        first = false;
    }
    out += kRowEnd;
}

void appendRow(std::string& out, const SoftwareEntry& e)
{
    bool first = true;
    for (const Column& column : kColumns) {
        out += first ? "" : ",";
        out += CsvField(column.text(e));
        first = false;
    }
    out += kRowEnd;
}

std::string withReason(const std::string& what, int error)
{
    return error ? what + ": " + std::strerror(error) : what;
}

// All of text to fd, through short writes and interruptions.
bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A pipe or a device named as the output (a FIFO, /dev/stdout) takes the
// text as it comes; nothing there can be replaced.
bool isStream(PCSZ path)
{
    struct stat info { };
    return ::stat(path, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

bool writeTo(PCSZ outPath, const std::string& csv, std::string* problem)
{
    const std::string out = outPath;
    if (out == "-") {
        if (!writeAll(STDOUT_FILENO, csv)) {
            *problem = withReason("standard output: cannot be written", errno);
            return false;
        }
        return true;
    }
    if (isStream(outPath)) {
        const int fd = ::open(outPath, O_WRONLY | O_CLOEXEC | O_NOCTTY);
        const bool written = fd >= 0 && writeAll(fd, csv);
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (!written) {
            *problem = withReason(out + ": cannot be written", error);
            return false;
        }
        return true;
    }
    base::ReplacementFile file;
    bool written = base::openReplacement(file, out, kNewFileMode);
    if (written && std::fwrite(csv.data(), 1, csv.size(), file.file) != csv.size()) {
        file.error = errno;
        base::abandonReplacement(file);
        written = false;
    }
    if (written)
        written = base::commitReplacement(file);
    if (!written)
        *problem = withReason(out + ": cannot be written", file.error);
    return written;
}

}  // namespace

std::string CsvField(std::string_view cp437)
{
    const std::string utf8 = platform::cp437ToUtf8(cp437);
    if (!needsQuotes(utf8))
        return utf8;
    std::string quoted = "\"";
    for (char c : utf8) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string CatalogCsv(const std::vector<SoftwareEntry*>& entries)
{
    std::string out;
    appendHeader(out);
    for (const SoftwareEntry* e : entries)
        appendRow(out, *e);
    return out;
}

bool ExportCatalogCsv(PCSZ dataFile, PCSZ outPath, std::string* problem)
{
    std::vector<SoftwareEntry*> entries;
    if (ReadCatalogFile(dataFile, entries) != CatalogRead::Read) {
        *problem = LastDataFileProblem().text;
        return false;
    }
    std::string csv;
    try {
        csv = CatalogCsv(entries);
    } catch (const std::bad_alloc&) {
        FreeCatalogEntries(entries);
        *problem = "no memory for the CSV";
        return false;
    }
    FreeCatalogEntries(entries);
    return writeTo(outPath, csv, problem);
}
