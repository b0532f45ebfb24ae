// CSV export: the fields, the rows, and where they are written.
#include "catalog/csv_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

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
// an entry's field, where it lies (a number is written into scratch).
using Scratch = char[16];
struct Column {
    const char* title;
    std::string_view (*text)(const SoftwareEntry& e, Scratch& scratch);
};

const Column kColumns[] = {
    {"Name", [](const SoftwareEntry& e, Scratch&) { return std::string_view(e.name); }},
    {"Version", [](const SoftwareEntry& e, Scratch&) { return std::string_view(e.version); }},
    {"Disks",
     [](const SoftwareEntry& e, Scratch& scratch) {
         const int n = std::snprintf(scratch, sizeof scratch, "%ld", static_cast<long>(e.diskCount));
         return std::string_view(scratch, static_cast<std::size_t>(n));
     }},
    {"Software Type", [](const SoftwareEntry& e, Scratch&) { return std::string_view(SoftwareTypeName(e.softwareType)); }},
    {"Disk Type", [](const SoftwareEntry& e, Scratch&) { return std::string_view(DiskTypeName(e.diskType)); }},
    {"Native OS", [](const SoftwareEntry& e, Scratch&) { return std::string_view(OsName(e.nativeOs)); }},
    {"Piracy Class", [](const SoftwareEntry& e, Scratch&) { return std::string_view(PiracyClassName(e.piracyClass)); }},
    {"Protection", [](const SoftwareEntry& e, Scratch&) { return std::string_view(ProtectionName(e.protection)); }},
    {"Obsolete", [](const SoftwareEntry& e, Scratch&) { return std::string_view(ObsoleteName(e.obsolete)); }},
    {"Install", [](const SoftwareEntry& e, Scratch&) { return std::string_view(e.installCommand); }},
    {"Run", [](const SoftwareEntry& e, Scratch&) { return std::string_view(e.runCommand); }},
    {"Comment", [](const SoftwareEntry& e, Scratch&) { return std::string_view(e.comment); }},
};

// What one look at a field's bytes finds: whether it must be quoted, and
// whether any byte is beyond ASCII (and so becomes more than one in UTF-8).
struct FieldBytes {
    bool needsQuotes = false;
    bool beyondAscii = false;
};

FieldBytes Scan(std::string_view cp437)
{
    FieldBytes found;
    for (char c : cp437) {
        const auto byte = static_cast<unsigned char>(c);
        found.beyondAscii |= byte >= 0x80;
        found.needsQuotes |= c == ',' || c == '"' || c == '\r' || c == '\n';
    }
    return found;
}

// The field as RFC 4180 wants it, in UTF-8, appended to out. Most fields are
// plain ASCII that needs no quotes, and go over as they are.
void AppendField(std::string& out, std::string_view cp437)
{
    const FieldBytes found = Scan(cp437);
    if (!found.needsQuotes && !found.beyondAscii) {
        out.append(cp437);
        return;
    }
    const std::string utf8 = found.beyondAscii ? platform::cp437ToUtf8(cp437) : std::string(cp437);
    if (!found.needsQuotes) {
        out += utf8;
        return;
    }
    out += '"';
    for (char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void appendHeader(std::string& out)
{
    bool first = true;
    for (const Column& column : kColumns) {
        out += first ? "" : ",";
        AppendField(out, column.title);
        first = false;
    }
    out += kRowEnd;
}

void appendRow(std::string& out, const SoftwareEntry& e)
{
    bool first = true;
    Scratch scratch;
    for (const Column& column : kColumns) {
        out += first ? "" : ",";
        AppendField(out, column.text(e, scratch));
        first = false;
    }
    out += kRowEnd;
}

std::string withReason(const std::string& what, int error)
{
    // An error of 0 means that no system reason is known, and the text then stands alone.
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
        // A write may take only part of the text: if 4 of 10 bytes are accepted, the next turn
        // offers the remaining 6.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A pipe or a device named as the output (a FIFO, /dev/stdout) takes the
// text as it comes; nothing there can be replaced.
bool isStream(PCSZ path)
{
    struct stat info { };
    // stat follows links, so a link to a FIFO counts as a stream. A path that does not exist, or a
    // directory, gives false and is left to openReplacement.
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
    std::string field;
    AppendField(field, cp437);
    return field;
}

std::string CatalogCsv(const std::vector<SoftwareEntry*>& entries)
{
    std::string out;
    appendHeader(out);
    // Rows keep the order of the vector, and an empty one gives the header row alone. The pointers
    // must not be null.
    for (const SoftwareEntry* e : entries)
        appendRow(out, *e);
    return out;
}

// The whole CSV is built in memory before writeTo touches the output, so a failed read or a lack
// of memory leaves outPath alone. A missing data file is an error here too, with no offer of a
// default catalogue.
bool ExportCatalogCsv(PCSZ dataFile, PCSZ outPath, std::string* problem)
{
    std::vector<SoftwareEntry*> entries;
    // On failure ReadCatalogFile leaves entries empty, so there is nothing to free on this path.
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
    // The CSV holds its own copies of the text, so the entries can go before the write, whatever
    // its outcome.
    FreeCatalogEntries(entries);
    return writeTo(outPath, csv, problem);
}
