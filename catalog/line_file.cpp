#include "catalog/line_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Read in large pieces: a line is found with one memchr over bytes already
// in memory, and handed out where it lies, without a copy.
constexpr std::size_t READ_SIZE = 256 * 1024;

// The first NUL byte at or after `from`, or end.
std::size_t FirstNul(const LineFile& lines, std::size_t from)
{
    const void* nul = from < lines.end ? std::memchr(lines.buffer + from, '\0', lines.end - from) : nullptr;
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - lines.buffer) : lines.end;
}

// Moves the bytes not yet handed out to the front and makes room for at
// least READ_SIZE more and a NUL; FALSE when memory runs out.
bool MakeRoom(LineFile& lines)
{
    const std::size_t kept = lines.end - lines.start;
    if (lines.start > 0) {
        std::memmove(lines.buffer, lines.buffer + lines.start, kept);
        lines.bufferOffset += lines.start;
        lines.nul -= lines.start;
        lines.start = 0;
        lines.end = kept;
    }
    const std::size_t needed = kept + READ_SIZE + 1;
    if (needed > lines.capacity) {
        std::size_t capacity = lines.capacity ? lines.capacity : 2 * READ_SIZE;
        while (capacity < needed) {
            capacity *= 2;
        }
        char* grown = static_cast<char*>(std::realloc(lines.buffer, capacity));
        if (!grown) {
            lines.error = ENOMEM;
            return false;
        }
        lines.buffer = grown;
        lines.capacity = capacity;
    }
    return true;
}

// Reads more of the file after the bytes kept; false on a read error (or
// when memory runs out), atEnd at the end of the file.
bool Fill(LineFile& lines)
{
    if (!MakeRoom(lines)) {
        return false;
    }
    for (;;) {
        const ssize_t got = ::read(lines.fd, lines.buffer + lines.end, lines.capacity - 1 - lines.end);
        if (got > 0) {
            // NUL bytes are looked for once per piece read, not once per line.
            const bool noNulBefore = lines.nul == lines.end;
            lines.end += static_cast<std::size_t>(got);
            if (noNulBefore) {
                lines.nul = FirstNul(lines, lines.nul);
            }
            return true;
        }
        if (got == 0) {
            lines.atEnd = true;
            return true;
        }
        if (errno != EINTR) {
            lines.error = errno;
            return false;
        }
    }
}

// Hands out the bytes from start up to `to` (a line feed, or the end of the
// last line) as the current line.
void TakeLine(LineFile& lines, std::size_t to, bool lineFeed)
{
    char* text = lines.buffer + lines.start;
    std::size_t length = to - lines.start;
    if (lineFeed && length > 0 && text[length - 1] == '\r') {
        --length;
    }
    // A NUL byte inside ends the line as text, as it would for any C string.
    const std::size_t nul = lines.nul - lines.start;
    lines.length = nul < length ? nul : length;
    lines.holdsNul = nul < length;
    if (!lines.borrowed) {
        text[length] = '\0';
    }
    lines.text = text;
    lines.start = lineFeed ? to + 1 : to;
    lines.scanned = 0;
    ++lines.lineNumber;
    if (lines.nul < lines.start) {
        lines.nul = FirstNul(lines, lines.start);
    }
}

// Whether the line from start up to `to` is longer than any the file can
// hold; reading then stops there.
bool TooLong(LineFile& lines, std::size_t to, bool lineFeed)
{
    std::size_t length = to - lines.start;
    if (lineFeed && length > 0 && lines.buffer[to - 1] == '\r') {
        --length;
    }
    if (length <= MAX_LINE_LENGTH) {
        return false;
    }
    lines.tooLong = true;
    lines.failed = TRUE;
    ++lines.lineNumber;
    return true;
}

}  // namespace

LineFile::~LineFile()
{
    CloseLineFile(*this);
    if (!borrowed) {
        std::free(buffer);
    }
}

BOOL OpenLineFile(LineFile& lines, PCSZ path)
{
    CloseLineFile(lines);
    if (lines.borrowed) {
        lines.buffer = nullptr;
        lines.capacity = 0;
        lines.borrowed = false;
    }
    lines.bufferOffset = 0;
    lines.failed = FALSE;
    lines.error = 0;
    lines.missing = lines.notPlainFile = lines.tooLong = false;
    lines.lineNumber = 0;
    lines.start = lines.scanned = lines.end = lines.nul = 0;
    lines.atEnd = false;
    lines.text = nullptr;
    lines.length = 0;
    // Without blocking: a pipe put in the file's place would otherwise wait
    // for a writer before the check below can refuse it.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        lines.error = errno;
        lines.missing = errno == ENOENT;
        return FALSE;
    }
    // Only a plain file can be a data file: a folder has no lines, a device
    // or a pipe may never end.
    struct stat info { };
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        lines.error = S_ISDIR(info.st_mode) ? EISDIR : 0;
        lines.notPlainFile = true;
        ::close(fd);
        return FALSE;
    }
    lines.fd = fd;
    return TRUE;
}

BOOL ReadLine(LineFile& lines)
{
    if ((lines.fd < 0 && !lines.borrowed) || lines.failed) {
        return FALSE;
    }
    for (;;) {
        const std::size_t from = lines.start + lines.scanned;
        if (from < lines.end) {
            const void* lineFeed = std::memchr(lines.buffer + from, '\n', lines.end - from);
            if (lineFeed) {
                const auto to = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - lines.buffer);
                if (TooLong(lines, to, true)) {
                    return FALSE;
                }
                TakeLine(lines, to, true);
                return TRUE;
            }
        }
        lines.scanned = lines.end - lines.start;
        // Past the longest line and its CR with no line feed in sight: no
        // need to read on.
        if (lines.scanned > MAX_LINE_LENGTH + 1 && TooLong(lines, lines.end, false)) {
            return FALSE;
        }
        if (lines.atEnd) {
            if (lines.start == lines.end) {
                return FALSE;
            }
            if (TooLong(lines, lines.end, false)) {
                return FALSE;
            }
            TakeLine(lines, lines.end, false);  // the last line has no line end
            return TRUE;
        }
        if (!Fill(lines)) {
            lines.failed = TRUE;
            return FALSE;
        }
    }
}

void CloseLineFile(LineFile& lines)
{
    if (lines.fd >= 0) {
        ::close(lines.fd);
        lines.fd = -1;
    }
}

void OpenLineSpan(LineFile& lines, const char* bytes, std::size_t size, std::size_t linesBefore)
{
    CloseLineFile(lines);
    if (!lines.borrowed) {
        std::free(lines.buffer);
    }
    // Never written through: a borrowed buffer is only read (TakeLine
    // leaves its line ends in place).
    lines.buffer = const_cast<char*>(bytes);
    lines.borrowed = true;
    lines.capacity = size;
    lines.bufferOffset = 0;
    lines.start = lines.scanned = 0;
    lines.end = size;
    lines.atEnd = true;
    lines.nul = FirstNul(lines, 0);
    lines.text = nullptr;
    lines.length = 0;
    lines.holdsNul = false;
    lines.failed = FALSE;
    lines.error = 0;
    lines.missing = lines.notPlainFile = lines.tooLong = false;
    lines.lineNumber = linesBefore;
}

std::size_t NextLineOffset(const LineFile& lines)
{
    return lines.bufferOffset + lines.start;
}
