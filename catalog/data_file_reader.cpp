// Reading the data file: the signature and VERSION lines, the header sections
// and the four-line entry records; LoadCatalog then puts every entry into the
// view in one insertion.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_state.h"
#include "catalog/data_file.h"
#include "catalog/data_file_problem.h"
#include "catalog/definition_tables.h"
#include "catalog/details_view.h"
#include "catalog/entry_blocks.h"
#include "catalog/entry_order.h"
#include "catalog/line_file.h"
#include "catalog/software_entry.h"
#include "catalog/sort_orders.h"
#include "platform/base/ascii.h"
#include "platform/base/tasks_together.h"
#include "platform/pm/dialogs/dialog.h"
#include "platform/pm/win.h"
#include "program_state/message_catalogue.h"
#include "program_state/shell_state.h"

namespace {

// Columns of an entry's line b and line c.
constexpr std::size_t NAME_COLUMN = 0, NAME_WIDTH = 31;
constexpr std::size_t VERSION_COLUMN = 31, VERSION_WIDTH = 15;
constexpr std::size_t LETTERS_COLUMN = 46;
constexpr std::size_t DISKCOUNT_COLUMN = 52;  // also the shortest line b
constexpr std::size_t INSTALL_COLUMN = 0, COMMAND_WIDTH = 31;
constexpr std::size_t RUN_COLUMN = 31;
constexpr std::size_t SHORTEST_LINE_C = 31;
constexpr std::size_t COMMENT_WIDTH = 80;
constexpr std::size_t LINE_C_WIDTH = RUN_COLUMN + COMMAND_WIDTH;

// Columns of a disk-type line, and what the reader keeps of each name.
constexpr std::size_t DISKTYPE_NAME_KEPT = 15;
constexpr std::size_t SOURCE_DRIVE_COLUMN = 15;
constexpr std::size_t TARGET_DRIVE_COLUMN = 16;
constexpr std::size_t DISKTYPE_LINE_WIDTH = 17;
constexpr std::size_t PIRACYCLASS_NAME_KEPT = 14;
constexpr std::size_t SOFTWARETYPE_NAME_KEPT = 30;

// How reading stands after a step.
enum class Step {
    Continue,   // go on
    Complete,   // the header ended with its NUMENTRYS line
    Stopped,    // the file ended in the header: what was read stays, no entries follow
    Damaged,    // the signature or VERSION line is wrong: message 2
    OutOfDate,  // VERSION of another kind: message 3
    Failed,     // an entry is damaged or missing, memory ran out, or the file could not be read
};

// The largest count a section can announce: the file's counts are 16 bits wide.
constexpr long LARGEST_COUNT = 65535;

struct Reading {
    LineFile lines;
    std::vector<char> value;       // ParseKeywordLine's buffer, grown to the longest keyword line
    std::vector<char> line;        // a copy of a borrowed line for ParseKeywordLine, which writes to it
    const char* damage = nullptr;  // what made a readable file damaged, when it is known
};

Step Damage(Reading& r, const char* what)
{
    r.damage = what;
    return Step::Failed;
}

// The next line; false at the end of the file, on a read error and at a
// line with a NUL byte in it: what follows the NUL would never be written back.
bool NextLine(Reading& r)
{
    if (!ReadLine(r.lines)) {
        return false;
    }
    if (r.lines.holdsNul) {
        r.damage = "a line holds a NUL byte";
        return false;
    }
    return true;
}
// What running out of lines means at a point: atEnd at the end of the file;
// after a read error or damage the load fails, so that an unreadable file is
// never taken for a short one and later saved over.
Step EndOfFile(const Reading& r, Step atEnd)
{
    return r.lines.failed || r.damage ? Step::Failed : atEnd;
}

// Whether the line holds nothing from column on but spaces: what a field's
// columns leave over must be nothing a save would lose.
bool OnlySpacesFrom(PCSZ text, std::size_t length, std::size_t column)
{
    for (std::size_t i = column; i < length; ++i) {
        if (text[i] != ' ') {
            return false;
        }
    }
    return true;
}

// Whether the line holds nothing from column on but white space, as may
// follow a count or a disk type's drives.
bool OnlyBlanksFrom(PCSZ text, std::size_t length, std::size_t column)
{
    for (std::size_t i = column; i < length; ++i) {
        if (!ascii::isSpace(text[i])) {
            return false;
        }
    }
    return true;
}

// A line with nothing on it: spaces, tabs, a stray CR or the end-of-file
// mark some editors leave.
bool IsBlankLine(PCSZ text, std::size_t length)
{
    static constexpr char blanks[] = {' ', '\t', '\r', '\x1A'};
    for (std::size_t i = 0; i < length; ++i) {
        if (std::memchr(blanks, text[i], sizeof blanks) == nullptr) {
            return false;
        }
    }
    return true;
}

// Where the catalogue ends (in the header, or after the last entry) nothing
// may follow but blank lines: anything else would be left out of the next
// save. reason says why the first other line is damage.
Step RestIsBlank(Reading& r, const char* (*reason)(Reading&))
{
    while (NextLine(r)) {
        if (!IsBlankLine(r.lines.text, r.lines.length)) {
            return Damage(r, reason(r));
        }
    }
    return EndOfFile(r, Step::Continue);
}

ULONG KeywordOfLine(Reading& r)
{
    const std::size_t size = r.lines.length + 1;
    if (r.value.size() < size) {
        r.value.resize(size);
    }
    PSZ line = r.lines.text;
    if (r.lines.borrowed) {
        // A borrowed line has no NUL of its own and is only looked at.
        if (r.line.size() < size) {
            r.line.resize(size);
        }
        std::memcpy(r.line.data(), r.lines.text, r.lines.length);
        r.line[r.lines.length] = '\0';
        line = r.line.data();
    }
    return ParseKeywordLine(line, r.value.data(), static_cast<ULONG>(size));
}

// Whether the length characters at a are those at b, case folded as
// CompareNoCase folds them.
bool SameNoCase(PCSZ a, PCSZ b, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (ascii::toLower(a[i]) != ascii::toLower(b[i])) {
            return false;
        }
    }
    return true;
}

// Whether the line is a SOFTWARE keyword line. The line as the writer puts
// it, "%" and the keyword alone, is recognised without ParseKeywordLine's
// copy of the value; any other line is given to it.
bool IsSoftwareLine(Reading& r)
{
    PCSZ text = r.lines.text;
    PCSZ keyword = fileKeywords[KEYWORD_SOFTWARE];
    const std::size_t length = std::strlen(keyword);
    // Spelt as the writer spells it, the common case, it is one comparison.
    if (text[0] == '%' && r.lines.length == length + 1 &&
        (std::memcmp(text + 1, keyword, length) == 0 || SameNoCase(text + 1, keyword, length))) {
        return true;
    }
    return KeywordOfLine(r) == KEYWORD_SOFTWARE;
}

// A decimal number as the C library reads one in its "C" locale, whatever
// the user's, from text up to limit (its end): leading white space and a
// sign allowed, no digits giving 0 with *end at text. nullopt for one beyond
// 32 bits: cut, it would be written back as another number.
std::optional<LONG> DecimalAt(PCSZ text, PCSZ limit, PCSZ* end)
{
    PCSZ p = text;
    while (p < limit && ascii::isSpace(*p))
        ++p;
    const bool negative = p < limit && *p == '-';
    if (p < limit && (*p == '-' || *p == '+'))
        ++p;
    if (p == limit || !ascii::isDigit(*p)) {
        *end = text;
        return 0;
    }
    // Saturates one past the largest magnitude, so that overflow stays visible.
    constexpr std::int64_t kBeyond = std::int64_t{INT32_MAX} + 2;
    std::int64_t magnitude = 0;
    for (; p < limit && ascii::isDigit(*p); ++p)
        magnitude = std::min(magnitude * 10 + (*p - '0'), kBeyond);
    *end = p;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<LONG>(value);
}

// A section's count: nullopt for one that does not fit the file's 16 bits,
// which is never taken as its low bits. *end is where the count's digits end.
std::optional<USHORT> CountOf(PCSZ value, PCSZ* end)
{
    const std::optional<LONG> count = DecimalAt(value, value + std::strlen(value), end);
    if (!count || *count < 0 || *count > LARGEST_COUNT) {
        return std::nullopt;
    }
    return static_cast<USHORT>(*count);
}

// Whether text holds nothing but white space.
bool OnlyBlanks(PCSZ text)
{
    for (; *text; ++text) {
        if (!ascii::isSpace(*text)) {
            return false;
        }
    }
    return true;
}

// Of at most `width` characters from `column` on of a line `length`
// characters long (none when it is shorter), and at most `limit`, how many
// are left without their trailing spaces; *from is where they start.
std::size_t TrimmedColumns(PCSZ text, std::size_t length, std::size_t column, std::size_t width,
                           std::size_t limit, std::size_t* from)
{
    *from = std::min(column, length);
    std::size_t count = std::min({width, length - *from, limit});
    // As TrimTrailingBlanks would, but before the copy: the fields are
    // padded, and most of a padded field is blanks, so they are looked at
    // eight at a time first.
    constexpr std::uint64_t EIGHT_BLANKS = 0x2020202020202020;
    std::uint64_t last8 = 0;
    while (count >= sizeof last8 &&
           (std::memcpy(&last8, text + *from + count - sizeof last8, sizeof last8), last8 == EIGHT_BLANKS)) {
        count -= sizeof last8;
    }
    while (count > 0 && text[*from + count - 1] == ' ') {
        --count;
    }
    return count;
}

// Copies those columns into a buffer of the definition tables.
template <std::size_t Size>
void TakeColumns(char (&field)[Size], PCSZ text, std::size_t length, std::size_t column, std::size_t width)
{
    static_assert(Size > 0);
    std::size_t from = 0;
    const std::size_t count = TrimmedColumns(text, length, column, width, Size - 1, &from);
    std::memcpy(field, text + from, count);
    field[count] = '\0';
}

// Puts them into the entry being carved, as the next of its texts.
template <EntryField F>
void PutColumns(EntryCarver& carver, EntryText<F>& field, PCSZ text, std::size_t length, std::size_t column,
                std::size_t width)
{
    std::size_t from = 0;
    const std::size_t count = TrimmedColumns(text, length, column, width, EntryText<F>::size - 1, &from);
    carver.Put(field, text + from, count);
}

char DriveAt(PCSZ line, std::size_t length, std::size_t column)
{
    if (column >= length) {
        return NO_DRIVE;
    }
    const unsigned char c = static_cast<unsigned char>(line[column]);
    return c < static_cast<unsigned char>(NO_DRIVE) ? NO_DRIVE : static_cast<char>(c);
}

// 1 and 2: the signature line, then VERSION with a value that starts like fileVersion.
Step ReadSignatureAndVersion(Reading& r)
{
    if (!NextLine(r)) {
        return EndOfFile(r, Step::Damaged);
    }
    StripNewline(r.lines.text);
    if (CompareNoCase(r.lines.text, fileSignature) != 0) {
        return Step::Damaged;
    }
    if (!NextLine(r)) {
        return EndOfFile(r, Step::Damaged);
    }
    if (KeywordOfLine(r) != KEYWORD_VERSION) {
        return Step::Damaged;
    }
    PCSZ value = r.value.data();
    const bool sameKind = std::strlen(value) >= 2 && value[0] == fileVersion[0] && value[1] == fileVersion[1];
    return sameKind ? Step::Continue : Step::OutOfDate;
}

Step ReadDiskTypes(Reading& r, USHORT count)
{
    DefinitionTables& t = definitionTables;
    if (count > MAX_DISKTYPES) {
        return Damage(r, "a section announces more definitions than its table holds");
    }
    t.diskTypeCount = count;
    t.diskTypes[0].sourceDrive = NO_DRIVE;
    t.diskTypes[0].targetDrive = NO_DRIVE;
    for (USHORT i = 1; i <= count; ++i) {
        if (!NextLine(r)) {
            return EndOfFile(r, Step::Stopped);
        }
        PCSZ line = r.lines.text;
        const std::size_t length = r.lines.length;
        // A drive column the line does not reach, or one below '@', is no
        // drive: the two columns always hold a drive. Only what follows them
        // can be more than a save writes back.
        if (!OnlyBlanksFrom(line, length, DISKTYPE_LINE_WIDTH)) {
            return Damage(r, "a disk-type line holds more than a name of 15 characters and two drives");
        }
        DiskType& slot = t.diskTypes[i];
        TakeColumns(slot.name, line, length, 0, DISKTYPE_NAME_KEPT);
        slot.sourceDrive = DriveAt(line, length, SOURCE_DRIVE_COLUMN);
        slot.targetDrive = DriveAt(line, length, TARGET_DRIVE_COLUMN);
    }
    return Step::Continue;
}

// The piracy-class and software-type sections: one name per line.
template <std::size_t Slots, std::size_t Width>
Step ReadNames(Reading& r, USHORT count, USHORT& tableCount, char (&table)[Slots][Width], std::size_t kept,
               const char* tooLong)
{
    if (count > Slots - 1) {
        return Damage(r, "a section announces more definitions than its table holds");
    }
    tableCount = count;
    for (USHORT i = 1; i <= count; ++i) {
        if (!NextLine(r)) {
            return EndOfFile(r, Step::Stopped);
        }
        if (!OnlySpacesFrom(r.lines.text, r.lines.length, kept)) {
            return Damage(r, tooLong);
        }
        TakeColumns(table[i], r.lines.text, r.lines.length, 0, kept);
    }
    return Step::Continue;
}

// Whether a digit other than 0 stands anywhere in text: a number there that
// is not zero, beyond the last disk type, would be left out of the next
// save; a zero is what the save's absent stock means anyway.
bool HoldsNonZeroDigit(PCSZ text)
{
    for (; *text; ++text) {
        if (ascii::isDigit(*text) && *text != '0') {
            return true;
        }
    }
    return false;
}

// One number per disk type, each followed by exactly one separator; the
// reason it is damage for a number beyond 32 bits or a stock other than 0
// beyond the disk types, nullptr when the value is kept whole.
const char* ReadBlanks(PCSZ value)
{
    DefinitionTables& t = definitionTables;
    PCSZ at = value;
    for (USHORT i = 1; i <= t.diskTypeCount && i <= MAX_DISKTYPES; ++i) {
        PCSZ end = nullptr;
        const std::optional<LONG> stock = DecimalAt(at, at + std::strlen(at), &end);
        if (!stock) {
            return "a blank stock does not fit in 32 bits";
        }
        t.diskTypes[i].blankStock = *stock;
        // Where no digits were found end is at, so one character is skipped
        // either way; never past the end of the value.
        at = *end ? end + 1 : end;
    }
    // Trailing separators, blanks and zeros are nothing a save loses.
    return HoldsNonZeroDigit(at) ? "BLANKS holds a stock that is not zero beyond the last disk type"
                                 : nullptr;
}

// A section's count, or the damage a count out of range does, or text after
// it that the next save, writing the count alone, would lose.
Step WithCount(Reading& r, PCSZ value, const std::function<Step(USHORT)>& section)
{
    PCSZ end = nullptr;
    const std::optional<USHORT> count = CountOf(value, &end);
    if (!count) {
        return Damage(r, "a count does not fit in 16 bits");
    }
    if (!OnlyBlanks(end)) {
        return Damage(r, "a count is followed by other text");
    }
    return section(*count);
}

// Why a line that is no header line ends the header: unless it and all
// after it are blank, the rest of the file would be lost with the next save.
const char* const headerEndReasons[] = {
    /* 0 */ "the header stops at a line that is no keyword line, before NUMENTRYS",
    /* KEYWORD_VERSION */ "the header stops at a second VERSION line, before NUMENTRYS",
    "",
    "",
    "",
    "",
    "",  // DISKTYPES to NUMENTRYS: header lines
    /* KEYWORD_SOFTWARE */ "the header stops at a SOFTWARE line, before NUMENTRYS",
    /* KEYWORD_LABEL */ "the header stops at a LABEL line, before NUMENTRYS",
};
static_assert(std::size(headerEndReasons) == KEYWORD_LABEL + 1);

Step HeaderEndsEarly(Reading& r, ULONG keyword)
{
    if (r.lines.text[0] == '%' && keyword == 0) {
        return Damage(r, "the header stops at a keyword it does not know, before NUMENTRYS");
    }
    if (keyword == 0 && IsBlankLine(r.lines.text, r.lines.length)) {
        const Step rest = RestIsBlank(
            r, [](Reading&) { return "the header stopped at a blank line, and the file goes on"; });
        return rest == Step::Continue ? Step::Stopped : rest;
    }
    return Damage(r, headerEndReasons[keyword]);
}

// The header: keyword lines until NUMENTRYS, or until the end of the file.
Step ReadHeader(Reading& r)
{
    DefinitionTables& t = definitionTables;
    for (;;) {
        if (!NextLine(r)) {
            return EndOfFile(r, Step::Stopped);
        }
        const ULONG keyword = KeywordOfLine(r);
        PCSZ value = r.value.data();
        Step step = Step::Continue;
        switch (keyword) {
        case KEYWORD_DISKTYPES:
            step = WithCount(r, value, [&](USHORT count) { return ReadDiskTypes(r, count); });
            break;
        case KEYWORD_CLASSES:
            step = WithCount(r, value, [&](USHORT count) {
                return ReadNames(r, count, t.piracyClassCount, t.piracyClasses, PIRACYCLASS_NAME_KEPT,
                                 "a piracy-class name is longer than 14 characters");
            });
            break;
        case KEYWORD_SOFTWARETYPES:
            step = WithCount(r, value, [&](USHORT count) {
                return ReadNames(r, count, t.softwareTypeCount, t.softwareTypes, SOFTWARETYPE_NAME_KEPT,
                                 "a software-type name is longer than 30 characters");
            });
            break;
        case KEYWORD_BLANKS:
            if (const char* damage = ReadBlanks(value)) {
                return Damage(r, damage);
            }
            break;
        case KEYWORD_NUMENTRYS:
            return WithCount(r, value, [&](USHORT count) {
                entryCount = count;
                return Step::Complete;
            });
        default:  // not a keyword line, or VERSION, SOFTWARE or LABEL
            return HeaderEndsEarly(r, keyword);
        }
        if (step != Step::Continue) {
            return step;
        }
    }
}

// One entry: the SOFTWARE line, line b, line c and the comment, into an
// entry the carver begins; it is complete when the comment is put.
Step ReadEntry(Reading& r, EntryCarver& carver, SoftwareEntry*& entry)
{
    if (!NextLine(r) || !IsSoftwareLine(r)) {
        return Step::Failed;
    }
    if (!NextLine(r)) {
        return Step::Failed;
    }
    // The line reader has already taken off the line end.
    PCSZ b = r.lines.text;
    const std::size_t bLength = r.lines.length;
    if (bLength < DISKCOUNT_COLUMN) {
        return Step::Failed;
    }
    SoftwareEntry& e = *carver.Begin();
    PutColumns(carver, e.name, b, bLength, NAME_COLUMN, NAME_WIDTH);
    PutColumns(carver, e.version, b, bLength, VERSION_COLUMN, VERSION_WIDTH);
    // The code letters are taken as they are: a letter outside its table
    // shows as "Unknown" and is written back unchanged.
    e.diskType = b[LETTERS_COLUMN];
    e.piracyClass = b[LETTERS_COLUMN + 1];
    e.softwareType = b[LETTERS_COLUMN + 2];
    e.nativeOs = b[LETTERS_COLUMN + 3];
    e.protection = b[LETTERS_COLUMN + 4];
    e.obsolete = b[LETTERS_COLUMN + 5];
    PCSZ countEnd = nullptr;
    const std::optional<LONG> diskCount = DecimalAt(b + DISKCOUNT_COLUMN, b + bLength, &countEnd);
    if (!diskCount) {
        return Damage(r, "a number of disks does not fit in 32 bits");
    }
    if (!OnlySpacesFrom(b, bLength, static_cast<std::size_t>(countEnd - b))) {
        return Damage(r, "a number of disks is followed by other text");
    }
    e.diskCount = *diskCount;

    if (!NextLine(r)) {
        return Step::Failed;
    }
    PCSZ c = r.lines.text;
    const std::size_t cLength = r.lines.length;
    if (cLength < SHORTEST_LINE_C) {
        return Step::Failed;
    }
    if (!OnlySpacesFrom(c, cLength, LINE_C_WIDTH)) {
        return Damage(r, "an entry's commands run past column 62");
    }
    PutColumns(carver, e.installCommand, c, cLength, INSTALL_COLUMN, COMMAND_WIDTH);
    PutColumns(carver, e.runCommand, c, cLength, RUN_COLUMN, COMMAND_WIDTH);

    if (!NextLine(r)) {
        return Step::Failed;
    }
    if (!OnlySpacesFrom(r.lines.text, r.lines.length, COMMENT_WIDTH)) {
        return Damage(r, "a comment is longer than 80 characters");
    }
    PutColumns(carver, e.comment, r.lines.text, r.lines.length, 0, COMMENT_WIDTH);
    carver.End();
    entry = &e;
    return Step::Continue;
}

// After the last entry NUMENTRYS counts, nothing but blank lines.
Step NothingFollowsTheEntries(Reading& r)
{
    return RestIsBlank(r, [](Reading& at) {
        return IsSoftwareLine(at) ? "more entries follow than NUMENTRYS counts"
                                  : "lines follow the last entry";
    });
}


// How reading a run of entries ended; for the last run, the rest of the file's lines too.
enum class RunEnd {
    Read,          // every entry, and after the last run nothing but blank lines
    EntryDamaged,  // an entry is damaged or missing
    RestDamaged,   // lines follow the last entry
};

// The entries first to first + count - 1, carved from their part of the
// room, each one's leading sort key into keys while the entry is still in
// the cache, and after the last entry of the file the check that nothing
// follows it.
RunEnd ReadRun(Reading& r, EntryCarver& carver, SoftwareEntry** entries, EntrySortKeys* keys, std::size_t first,
               std::size_t count, bool last)
{
    for (std::size_t i = first; i < first + count; ++i) {
        if (ReadEntry(r, carver, entries[i]) != Step::Continue) {
            return RunEnd::EntryDamaged;
        }
        keys[i] = {SortKeyAt(*entries[i], 0), SortKeyAt(*entries[i], 1)};
    }
    if (last && NothingFollowsTheEntries(r) != Step::Continue) {
        return RunEnd::RestDamaged;
    }
    return RunEnd::Read;
}

// A large catalogue's entries are read in pieces, each on a processor of its
// own, so that the page faults of each piece's fresh entries are taken on
// its own processor and the parse spreads too. Fewer entries than this to a
// piece would not pay for its thread.
constexpr std::size_t FEWEST_ENTRIES_A_PIECE = 4096;
constexpr std::size_t MOST_PIECES = 8;
// The file is read for the pieces at once: a file larger than this (a
// valid one is far smaller) is read line by line as a small one is.
constexpr std::size_t LARGEST_FILE_IN_PIECES = std::size_t{1} << 30;
// Lines of an entry record.
constexpr std::size_t LINES_AN_ENTRY = 4;

// The file, mapped for reading only: the pieces' lines are looked at where
// the file lies, never copied or written.
class MappedFile {
public:
    MappedFile(int fd, std::size_t size) : size_(size)
    {
        void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        bytes_ = at == MAP_FAILED ? nullptr : static_cast<const char*>(at);
    }
    ~MappedFile()
    {
        if (bytes_) {
            ::munmap(const_cast<char*>(bytes_), size_);
        }
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    const char* bytes() const { return bytes_; }
    std::size_t size() const { return size_; }

private:
    const char* bytes_ = nullptr;
    std::size_t size_;
};

// While the file is mapped, nobody may cut it short, which would make a
// piece's look at its lines fault: a read lease holds off any other open
// for writing and any truncation until it is given back, right after the
// parse. The kernel tells the holder of a lease that someone waits with a
// signal; it is one ignored unless handled, so that the wait is all it does.
// A file that is open for writing already, another user's file or one on a
// file system without leases gets no lease, and is read line by line.
class ReadLease {
public:
    explicit ReadLease(int fd)
        : fd_(fd), held_(::fcntl(fd, F_SETSIG, SIGURG) == 0 && ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
    {
    }
    ~ReadLease()
    {
        if (held_) {
            ::fcntl(fd_, F_SETLEASE, F_UNLCK);
        }
    }
    ReadLease(const ReadLease&) = delete;
    ReadLease& operator=(const ReadLease&) = delete;
    bool held() const { return held_; }

private:
    int fd_;
    bool held_;
};

// One piece: its entries and the lines that hold them, read on its own.
struct Piece {
    Reading r;
    std::size_t first = 0;  // its first entry
    std::size_t count = 0;  // of its entries
    const char* from = nullptr;
    RunEnd end = RunEnd::Read;
};

// The line feeds from from up to end, counted 64 bytes at a time in a loop
// the compiler turns into vector instructions: a fraction of a millisecond
// for the largest catalogue.
std::size_t LineFeeds(const char* from, const char* end)
{
    constexpr std::ptrdiff_t BLOCK = 64;
    std::size_t n = 0;
    for (; end - from >= BLOCK; from += BLOCK) {
        unsigned char inBlock = 0;
        for (std::ptrdiff_t i = 0; i < BLOCK; ++i) {
            inBlock += from[i] == '\n';
        }
        n += inBlock;
    }
    for (; from < end; ++from) {
        n += *from == '\n';
    }
    return n;
}

// Where the line after `lines` line ends, counted from from, starts; nullptr
// when the bytes up to limit hold fewer line ends.
const char* AfterLineEnds(const char* from, const char* limit, std::size_t lines)
{
    for (; lines > 0; --lines) {
        const void* lineFeed = std::memchr(from, '\n', static_cast<std::size_t>(limit - from));
        if (!lineFeed) {
            return nullptr;
        }
        from = static_cast<const char*>(lineFeed) + 1;
    }
    return from;
}

// How many pieces the entries are read in: as many as the processors, the
// most a piece's thread pays for, and entryReadingPieces, when set, allow.
std::size_t PiecesFor(std::size_t entries)
{
    if (entryReadingPieces > 0) {
        return std::min<std::size_t>(entryReadingPieces, std::max<std::size_t>(entries, 1));
    }
    return std::max<std::size_t>(
        1, std::min({base::processorCount(), MOST_PIECES, entries / FEWEST_ENTRIES_A_PIECE}));
}

// Splits the entries' lines, from `from` to the end of the file, into about
// as many pieces at entry boundaries, each told its first entry, first byte
// and the number of the line before it. The line ends are counted first, so
// that a piece's first line is known exactly: entry k starts at line 4k
// after the header. A file with fewer lines than the
// entries need gets fewer pieces; the last one then runs to the end of the
// file, where it fails as the file runs out.
std::size_t SplitIntoPieces(std::vector<Piece>& pieces, const char* from, const char* end,
                            std::size_t headerLines)
{
    const std::size_t n = pieces.size();
    const std::size_t bytes = static_cast<std::size_t>(end - from);
    auto chunk = [&](std::size_t j) { return from + bytes / n * j; };
    pieces[0].first = 0;
    pieces[0].from = from;
    std::size_t before = 0;  // line ends before chunk j
    std::size_t made = 1;
    for (std::size_t j = 1; j < n; ++j) {
        before += LineFeeds(chunk(j - 1), chunk(j));
        // The first entry whose first line starts after the chunk's start.
        const std::size_t entry = (before + LINES_AN_ENTRY) / LINES_AN_ENTRY;
        const char* at = entry < entryCount
                             ? AfterLineEnds(chunk(j), end, entry * LINES_AN_ENTRY - before)
                             : nullptr;
        if (!at || entry <= pieces[made - 1].first) {
            break;
        }
        pieces[made].first = entry;
        pieces[made].from = at;
        ++made;
    }
    for (std::size_t j = 0; j < made; ++j) {
        Piece& p = pieces[j];
        p.count = (j + 1 < made ? pieces[j + 1].first : entryCount) - p.first;
        const char* to = j + 1 < made ? pieces[j + 1].from : end;
        OpenLineSpan(p.r.lines, p.from, static_cast<std::size_t>(to - p.from),
                     headerLines + p.first * LINES_AN_ENTRY);
    }
    return made;
}

// Reads the entries in pieces on threads of their own, when the catalogue
// is large enough; nullopt when it is read line by line in r instead (a
// small catalogue, or a file that cannot be mapped). Otherwise the reading
// of the first piece that failed, in the file's order, so that the damage
// told is the first in the file as a reading in turn would find it, or
// nullptr when every piece was read.
struct PiecesRead {
    std::vector<Piece> pieces;
    std::size_t made = 0;  // of the pieces, the ones the entries were split into
    const Piece* failed = nullptr;
    bool noMemory = false;  // for the entries' room
};
bool ReadInPieces(Reading& r, EntryRoom& room, SoftwareEntry** entries, EntrySortKeys* keys, PiecesRead& read)
{
    const std::size_t wanted = PiecesFor(entryCount);
    if (wanted < 2) {
        return false;
    }
    const ReadLease lease(r.lines.fd);
    struct stat info { };
    if (!lease.held() || ::fstat(r.lines.fd, &info) != 0 || info.st_size <= 0 ||
        static_cast<std::uint64_t>(info.st_size) > LARGEST_FILE_IN_PIECES) {
        return false;
    }
    const MappedFile file(r.lines.fd, static_cast<std::size_t>(info.st_size));
    const std::size_t start = NextLineOffset(r.lines);
    if (!file.bytes() || start > file.size()) {
        return false;
    }
    read.pieces = std::vector<Piece>(wanted);
    const std::size_t made =
        SplitIntoPieces(read.pieces, file.bytes() + start, file.bytes() + file.size(), r.lines.lineNumber);
    read.made = made;
    std::vector<std::size_t> counts;
    try {
        for (std::size_t j = 0; j < made; ++j) {
            counts.push_back(read.pieces[j].count);
        }
    } catch (const std::bad_alloc&) {
        counts.clear();
    }
    if (counts.empty() || !room.Make(counts)) {
        read.noMemory = true;
        return true;
    }
    base::runTogether(made, [&](std::size_t j) {
        Piece& p = read.pieces[j];
        EntryCarver carver(room, j);
        p.end = ReadRun(p.r, carver, entries, keys, p.first, p.count, j + 1 == made);
    });
    for (std::size_t j = 0; j < made && !read.failed; ++j) {
        if (read.pieces[j].end != RunEnd::Read) {
            read.failed = &read.pieces[j];
        }
    }
    return true;
}

// Records why a read failed: a file that could not be read is unreadable,
// anything else damaged.
CatalogRead Fail(const Reading& r, PCSZ path, const char* damage = nullptr)
{
    entryCount = 0;  // no entry is handed on
    const LineFile& lines = r.lines;
    const std::string atLine = "line " + std::to_string(lines.lineNumber);
    if (lines.failed && !lines.tooLong) {
        SetDataFileProblem(DataFileTrouble::Unreadable, path, "cannot be read", lines.error);
        return CatalogRead::Unreadable;
    }
    if (lines.tooLong) {
        SetDataFileProblem(
            DataFileTrouble::Damaged, path,
            "damaged: " + atLine + " is longer than " + std::to_string(MAX_LINE_LENGTH) + " characters", 0);
    } else if (damage || r.damage) {
        SetDataFileProblem(DataFileTrouble::Damaged, path,
                           "damaged: " + atLine + ": " + (damage ? damage : r.damage), 0);
    } else {
        SetDataFileProblem(DataFileTrouble::Damaged, path, "damaged: " + atLine + " is not what it should be",
                           0);
    }
    return CatalogRead::Damaged;
}

// A VERSION of another kind is out of date, in the words of its box
// (message 3), with the version the file gives and the kind this program reads.
CatalogRead OutOfDate(const Reading& r, PCSZ path)
{
    entryCount = 0;
    SetDataFileProblem(DataFileTrouble::Damaged, path,
                       "out of date: line " + std::to_string(r.lines.lineNumber) + ": its VERSION is \"" +
                           r.value.data() + "\", and this program reads " + std::string(fileVersion, 2) + "x",
                       0);
    return CatalogRead::OutOfDate;
}

// Opening failed. Only when the file is not there is that "not found".
CatalogRead CannotOpen(const LineFile& lines, PCSZ path)
{
    if (lines.missing) {
        SetDataFileProblem(DataFileTrouble::Unreadable, path, "cannot be read", ENOENT);
        return CatalogRead::Missing;
    }
    SetDataFileProblem(DataFileTrouble::Unreadable, path,
                       lines.notPlainFile && lines.error == 0 ? "cannot be read: it is no plain file"
                                                              : "cannot be read",
                       lines.error);
    return CatalogRead::Unreadable;
}

// No file: yes to message 1 takes the default catalogue, anything else the empty one.
BOOL UseDefaultOrEmpty()
{
    ClearDataFileProblem();
    if (ShowMessage(MSG_NO_DATA_FILE, MB_YESNO | MB_ICONEXCLAMATION) == MBID_YES) {
        return BuildDefaultCatalog(hab);
    }
    BuildEmptyCatalog();
    return TRUE;
}

}  // namespace

unsigned entryReadingPieces = 0;
unsigned entryPiecesLastRead = 0;

CatalogRead ReadCatalogFile(PCSZ path, std::vector<SoftwareEntry*>& entries, std::vector<EntrySortKeys>* keys)
{
    entries.clear();
    entryCount = 0;
    ClearDataFileProblem();
    Reading r;
    if (!OpenLineFile(r.lines, path)) {
        return CannotOpen(r.lines, path);
    }
    switch (ReadSignatureAndVersion(r)) {
    case Step::Continue:
        break;
    case Step::Damaged:
        // An unreadable file comes back as such, not for the user to take as damaged.
        return Fail(r, path, "no signature and VERSION line") == CatalogRead::Unreadable
                   ? CatalogRead::Unreadable
                   : CatalogRead::NoSignature;
    case Step::OutOfDate:
        return OutOfDate(r, path);
    default:
        return Fail(r, path);
    }
    const Step header = ReadHeader(r);
    if (header == Step::Failed) {
        return Fail(r, path);
    }
    if (header == Step::Stopped) {
        return CatalogRead::Read;  // the file ended in the header: nothing of it is left unread
    }
    if (entryCount == 0) {
        return NothingFollowsTheEntries(r) == Step::Continue ? CatalogRead::Read : Fail(r, path);
    }
    std::vector<EntrySortKeys> unwanted;
    std::vector<EntrySortKeys>& leading = keys ? *keys : unwanted;
    try {
        entries.resize(entryCount);
        leading.resize(entryCount);
    } catch (const std::bad_alloc&) {
        entries.clear();
        return Fail(r, path, "no memory for the entries");
    }
    // Entries read in pieces are written by several threads at once, each
    // in its own part of the room, taking the faults of that part; read in
    // turn, they fill a room of one part.
    EntryRoom room;
    PiecesRead pieces;
    const Reading* failed = nullptr;
    RunEnd end = RunEnd::Read;
    const bool readInPieces = ReadInPieces(r, room, entries.data(), leading.data(), pieces);
    entryPiecesLastRead = readInPieces ? static_cast<unsigned>(pieces.made) : 1;
    if ((readInPieces && pieces.noMemory) || (!readInPieces && !room.Make({entryCount}))) {
        entries.clear();
        return Fail(r, path, "no memory for the entries");
    }
    if (readInPieces) {
        if (pieces.failed) {
            failed = &pieces.failed->r;
            end = pieces.failed->end;
        }
    } else {
        EntryCarver carver(room, 0);
        end = ReadRun(r, carver, entries.data(), leading.data(), 0, entryCount, true);
        failed = end == RunEnd::Read ? nullptr : &r;
    }
    if (failed) {
        entries.clear();  // they go with the room
        return end == RunEnd::EntryDamaged
                   ? Fail(*failed, path, failed->damage ? failed->damage : "an entry record is damaged or missing")
                   : Fail(*failed, path);
    }
    CloseLineFile(r.lines);
    room.HandOver(entryCount);
    return CatalogRead::Read;
}

void FreeCatalogEntries(std::vector<SoftwareEntry*>& entries)
{
    for (SoftwareEntry* e : entries) {
        delete e;
    }
    entries.clear();
}

BOOL LoadCatalog(PCSZ path)
{
    catalogDirty = 0;
    std::vector<SoftwareEntry*> entries;
    std::vector<EntrySortKeys> keys;
    switch (ReadCatalogFile(path, entries, &keys)) {
    case CatalogRead::Read:
        break;
    case CatalogRead::Missing:
        return UseDefaultOrEmpty();
    case CatalogRead::NoSignature:
        ShowMessage(MSG_DATA_FILE_CORRUPTED, MB_ICONEXCLAMATION);
        return FALSE;
    case CatalogRead::OutOfDate:
        ShowMessage(MSG_VERSION_OUT_OF_DATE, MB_ICONEXCLAMATION);
        return FALSE;
    case CatalogRead::Damaged:
    case CatalogRead::Unreadable:
        return FALSE;
    }
    // The entries go to the view in the order it would give them, and it
    // takes that order as it is. Without memory for the sort, the view
    // sorts them itself.
    const BOOL inOrder = !entries.empty() && SortEntriesForView(entries.data(), keys.data(), entryCount);
    return PutEntriesInView(path, detailsView, entries, inOrder);
}

BOOL PutEntriesInView(PCSZ path, HWND view, std::vector<SoftwareEntry*>& entries, BOOL inOrder)
{
    if (entries.empty()) {
        return TRUE;
    }
    if (!InsertRecords(view, entries.data(), static_cast<ULONG>(entries.size()), inOrder)) {
        FreeCatalogEntries(entries);
        entryCount = 0;
        SetDataFileProblem(DataFileTrouble::Damaged, path, "damaged: the entries cannot be put in the view",
                           0);
        return FALSE;
    }
    entries.clear();  // the records' now
    return TRUE;
}

ULONG ParseKeywordLine(PSZ line, PSZ value, ULONG size)
{
    StripNewline(line);
    if (line[0] != '%') {
        return 0;
    }
    PSZ keyword = line + 1;
    PSZ equals = std::strchr(keyword, '=');
    if (size > 0) {
        std::memset(value, '\0', size);
        if (equals) {
            std::strncpy(value, equals + 1, size - 1);
        }
    }
    // The keyword ends at "=" for the comparison only; the line is given back whole.
    if (equals) {
        *equals = '\0';
    }
    ULONG number = 0;
    for (ULONG n = KEYWORD_VERSION; n <= KEYWORD_LABEL && number == 0; ++n) {
        if (CompareNoCase(keyword, fileKeywords[n]) == 0) {
            number = n;
        }
    }
    if (equals) {
        *equals = '=';
    }
    return number;
}
