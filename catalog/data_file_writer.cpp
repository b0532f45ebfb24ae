// SaveCatalog: the header, then every record's entry in the view's item
// order, into a new file that replaces the old one only when complete.
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "catalog/catalog_record.h"
#include "catalog/catalog_state.h"
#include "catalog/data_file.h"
#include "catalog/data_file_problem.h"
#include "catalog/definition_tables.h"
#include "catalog/entry_blocks.h"
#include "platform/base/atomic_file.h"
#include "platform/pm/win.h"
#include "program_state/message_numbers.h"
#include "program_state/shell_state.h"

namespace {

constexpr ULONG SAVE_CANNOT_WRITE = MSG_SAVE_ERROR;
constexpr ULONG SAVE_COUNT_MISMATCH = MSG_ENTRY_COUNT_MISMATCH;
// 0666 lets the umask decide for a data file that has no predecessor.
constexpr mode_t NEW_DATA_FILE_MODE = 0666;

constexpr char LINE_END[] = "\r\n";
constexpr ULONG DISKTYPE_NAME_COLUMNS = 15;
constexpr ULONG NAME_COLUMNS = 31;
constexpr ULONG NAME_AND_VERSION_COLUMNS = 46;
constexpr ULONG INSTALL_COLUMNS = 31;
constexpr ULONG COMMANDS_COLUMNS = 62;
// Long enough for any line b or c (62 columns, six letters, a 32-bit number).
constexpr std::size_t LINE_SIZE = 128;

BOOL Write(std::FILE* file, PCSZ text)
{
    return std::fputs(text, file) >= 0;
}

BOOL WriteLine(std::FILE* file, PCSZ text)
{
    return Write(file, text) && Write(file, LINE_END);
}

// Appends the decimal form of a number: no leading zeros, a sign only when negative.
void AppendDecimal(PSZ text, LONG number)
{
    char* end = text + std::strlen(text);
    end = std::to_chars(end, end + 12, number).ptr;
    *end = '\0';
}

BOOL WriteCountLine(std::FILE* file, ULONG keyword, LONG count)
{
    char digits[16] = "";
    AppendDecimal(digits, count);
    return WriteKeywordLine(keyword, file) && WriteLine(file, digits);
}

// Copies a text field, never past its own width even if it were unterminated.
template <std::size_t Size>
void CopyField(PSZ line, const char (&field)[Size])
{
    const std::size_t length = strnlen(field, Size - 1);
    std::memcpy(line, field, length);
    line[length] = '\0';
}

BOOL WriteDiskTypes(std::FILE* file)
{
    const DefinitionTables& t = definitionTables;
    if (!WriteCountLine(file, KEYWORD_DISKTYPES, t.diskTypeCount)) {
        return FALSE;
    }
    for (USHORT i = 1; i <= t.diskTypeCount && i <= MAX_DISKTYPES; ++i) {
        const DiskType& slot = t.diskTypes[i];
        char line[LINE_SIZE];
        CopyField(line, slot.name);
        PadWithBlanks(line, DISKTYPE_NAME_COLUMNS);
        // A slot that a truncated file left unfilled has no drives at all.
        if (slot.sourceDrive != '\0') {
            const char drives[] = {slot.sourceDrive, slot.targetDrive, '\0'};
            std::strcat(line, drives);
        }
        if (!WriteLine(file, line)) {
            return FALSE;
        }
    }
    return TRUE;
}

template <std::size_t Slots, std::size_t Width>
BOOL WriteNames(std::FILE* file, ULONG keyword, USHORT count, const char (&table)[Slots][Width])
{
    if (!WriteCountLine(file, keyword, count)) {
        return FALSE;
    }
    for (USHORT i = 1; i <= count && i < Slots; ++i) {
        char line[Width];
        CopyField(line, table[i]);
        if (!WriteLine(file, line)) {
            return FALSE;
        }
    }
    return TRUE;
}

// The stock of every disk type, separated by ","; empty with no disk types.
BOOL WriteBlanks(std::FILE* file)
{
    const DefinitionTables& t = definitionTables;
    char value[MAX_DISKTYPES * 12 + 1] = "";
    for (USHORT i = 1; i <= t.diskTypeCount && i <= MAX_DISKTYPES; ++i) {
        if (i > 1) {
            std::strcat(value, ",");
        }
        AppendDecimal(value, t.diskTypes[i].blankStock);
    }
    return WriteKeywordLine(KEYWORD_BLANKS, file) && WriteLine(file, value);
}

// The header: signature, VERSION and the header sections.
BOOL WriteHeader(std::FILE* file)
{
    const DefinitionTables& t = definitionTables;
    return WriteLine(file, fileSignature) && WriteKeywordLine(KEYWORD_VERSION, file) &&
           WriteLine(file, fileVersion) && WriteDiskTypes(file) &&
           WriteNames(file, KEYWORD_CLASSES, t.piracyClassCount, t.piracyClasses) &&
           WriteNames(file, KEYWORD_SOFTWARETYPES, t.softwareTypeCount, t.softwareTypes) &&
           WriteBlanks(file) && WriteCountLine(file, KEYWORD_NUMENTRYS, entryCount);
}

// Appends a text field, never past its own width even if it were unterminated.
template <std::size_t Size>
char* AppendField(char* at, const char (&field)[Size])
{
    const std::size_t length = strnlen(field, Size - 1);
    std::memcpy(at, field, length);
    return at + length;
}

// An entry's text, which keeps its field's limit.
char* AppendField(char* at, const std::array<std::string_view, ENTRY_TEXT_FIELDS>& texts, EntryField field)
{
    const std::string_view text = texts[static_cast<std::size_t>(field)];
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// Appends spaces up to `columns` characters after the line's start.
char* PadTo(char* lineStart, char* at, std::size_t columns)
{
    const std::size_t length = static_cast<std::size_t>(at - lineStart);
    if (length < columns) {
        std::memset(at, ' ', columns - length);
        at += columns - length;
    }
    return at;
}

char* AppendLineEnd(char* at)
{
    *at++ = '\r';
    *at++ = '\n';
    return at;
}

// "%SOFTWARE" and its line end, as WriteKeywordLine and Write put them out.
struct SoftwareLine {
    char text[kFileKeywordSize + 4];
    std::size_t length;
};

SoftwareLine MakeSoftwareLine()
{
    SoftwareLine line{};
    char* at = line.text;
    *at++ = '%';
    at = AppendField(at, fileKeywords[KEYWORD_SOFTWARE]);
    at = AppendLineEnd(at);
    line.length = static_cast<std::size_t>(at - line.text);
    return line;
}

// One entry: its four lines, put out in one write.
BOOL WriteEntry(std::FILE* file, const SoftwareLine& a, SoftwareEntry& e)
{
    // The comment is one line: a line feed in it becomes a space, in the
    // entry too.
    const auto texts = e.TextViews();
    const std::string_view comment = texts[static_cast<std::size_t>(EntryField::Comment)];
    if (std::memchr(comment.data(), '\n', comment.size())) {
        e.comment.Replace('\n', ' ');  // where it lies, so the views stay
    }

    char lines[sizeof a.text + 3 * LINE_SIZE];
    std::memcpy(lines, a.text, a.length);
    char* b = lines + a.length;
    char* at = AppendField(b, texts, EntryField::Name);
    at = PadTo(b, at, NAME_COLUMNS);
    at = AppendField(at, texts, EntryField::Version);
    at = PadTo(b, at, NAME_AND_VERSION_COLUMNS);
    for (char letter : {e.diskType, e.piracyClass, e.softwareType, e.nativeOs, e.protection, e.obsolete}) {
        *at++ = letter;
    }
    at = std::to_chars(at, at + 12, e.diskCount).ptr;
    at = AppendLineEnd(at);

    char* c = at;
    at = AppendField(c, texts, EntryField::InstallCommand);
    at = PadTo(c, at, INSTALL_COLUMNS);
    at = AppendField(at, texts, EntryField::RunCommand);
    at = PadTo(c, at, COMMANDS_COLUMNS);
    at = AppendLineEnd(at);

    at = AppendField(at, texts, EntryField::Comment);
    at = AppendLineEnd(at);

    const std::size_t size = static_cast<std::size_t>(at - lines);
    return std::fwrite(lines, 1, size, file) == size;
}

// A loaded entry's texts lie right behind it: the most it and they take.
void PrefetchEntry(const SoftwareEntry* e)
{
    const char* bytes = reinterpret_cast<const char*>(e);
    for (std::size_t at = 0; at < ENTRY_ROOM_LIMIT; at += 64) {
        __builtin_prefetch(bytes + at);
    }
    __builtin_prefetch(bytes + ENTRY_ROOM_LIMIT - 1);
}

// The entries: the records in item order; written counts the entries. The view keeps
// each inserted record's next-record link in item order, so only the first
// one has to be asked for.
BOOL WriteEntries(std::FILE* file, HWND view, ULONG& written)
{
    const SoftwareLine a = MakeSoftwareLine();
    const MRESULT first = WinSendMsg(view, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER));
    if (first == static_cast<MRESULT>(-1)) {
        return TRUE;  // no view: no records
    }
    for (PRECORDCORE r = static_cast<PRECORDCORE>(PVOIDFROMMR(first)); r; r = r->preccNextRecord) {
        // Records in item order lie anywhere in memory: the next entry and
        // the record after it are asked for while this entry is written.
        if (PRECORDCORE next = r->preccNextRecord) {
            PrefetchEntry(AsCatalogRecord(next)->entry);
            if (PRECORDCORE afterNext = next->preccNextRecord) {
                __builtin_prefetch(afterNext);
                __builtin_prefetch(&AsCatalogRecord(afterNext)->entry);
            }
        }
        if (!WriteEntry(file, a, *AsCatalogRecord(r)->entry)) {
            return FALSE;
        }
        ++written;
    }
    return TRUE;
}

}  // namespace

BOOL WriteKeywordLine(ULONG number, std::FILE* file)
{
    if (number < KEYWORD_VERSION || number > KEYWORD_LABEL) {
        return FALSE;
    }
    return Write(file, "%") && Write(file, fileKeywords[number]) &&
           (number == KEYWORD_SOFTWARE || Write(file, "="));
}

ULONG SaveCatalog(PCSZ path, HWND view)
{
    ClearDataFileProblem();
    base::ReplacementFile out;
    if (!base::openReplacement(out, path, NEW_DATA_FILE_MODE)) {
        SetDataFileProblem(DataFileTrouble::NotSaved, path, std::string("not saved: ") + out.failedStep,
                           out.error);
        return SAVE_CANNOT_WRITE;
    }
    ULONG written = 0;
    if (!WriteHeader(out.file) || !WriteEntries(out.file, view, written)) {
        SetDataFileProblem(DataFileTrouble::NotSaved, path, "not saved: writing the new file", errno);
        base::abandonReplacement(out);
        return SAVE_CANNOT_WRITE;
    }
    // A file whose NUMENTRYS disagrees with its records would not load
    // again, so it never replaces one that does.
    if (written != entryCount) {
        base::abandonReplacement(out);
        SetDataFileProblem(DataFileTrouble::NotSaved, path,
                           "not saved: " + std::to_string(written) + " entries walked, " +
                               std::to_string(entryCount) + " counted",
                           0);
        return SAVE_COUNT_MISMATCH;
    }
    if (!base::commitReplacement(out)) {
        SetDataFileProblem(DataFileTrouble::NotSaved, path, std::string("not saved: ") + out.failedStep,
                           out.error);
        return SAVE_CANNOT_WRITE;
    }
    return 0;
}
