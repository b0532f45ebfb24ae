// A text file read line by line, every line whole up to MAX_LINE_LENGTH,
// and without its line end (LF, or CR LF as the writer puts it).
#pragma once

#include <cstddef>

#include "platform/pm/types.h"

// Longer than any line of the data file can be: a longer one means a damaged
// file, found without reading more than this much of it into memory.
constexpr std::size_t MAX_LINE_LENGTH = 64 * 1024;

struct LineFile {
    int fd = -1;
    char* buffer = nullptr;      // lines as read from the file, the current one NUL-terminated in place
                                 // (or, borrowed, bytes of someone else's that are only looked at)
    bool borrowed = false;       // buffer is another's, never written, freed or refilled: OpenLineSpan
    std::size_t bufferOffset = 0;  // where in the file buffer[0] was read from
    std::size_t capacity = 0;    // bytes of buffer
    std::size_t start = 0;       // the first byte not yet handed out as a line
    std::size_t scanned = 0;     // bytes from start on known to hold no line feed
    std::size_t end = 0;         // one past the last byte read
    std::size_t nul = 0;         // the first NUL byte from start on, or end when there is none
    bool atEnd = false;          // the file has no more bytes
    char* text = nullptr;        // the current line, NUL-terminated unless borrowed; a NUL byte in it ends it as text
    std::size_t length = 0;      // of text, up to its first NUL
    bool holdsNul = false;       // the current line goes on past a NUL byte, which text cannot show
    BOOL failed = FALSE;         // reading stopped on an error, not at the end of the file
    int error = 0;               // errno of a failed open or read; 0 for a line too long
    bool missing = false;        // the open failed because there is no such file
    bool notPlainFile = false;   // the open found a folder, a device or a pipe
    bool tooLong = false;        // reading stopped at a line longer than MAX_LINE_LENGTH
    std::size_t lineNumber = 0;  // of the current line, counted from 1

    LineFile() = default;
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;
    ~LineFile();
};

// FALSE when path cannot be opened for reading or is no plain file; missing,
// notPlainFile and error say why.
BOOL OpenLineFile(LineFile& lines, PCSZ path);
// The next line into lines.text, valid until the next call; FALSE at the end
// of the file, on a read error or at a line that is too long (lines.failed
// tells the end from the others).
BOOL ReadLine(LineFile& lines);
void CloseLineFile(LineFile& lines);

// The lines of size bytes at bytes, which stay the caller's and unchanged
// (text is then not NUL-terminated: length tells where it ends), as if they
// were the rest of a file whose line linesBefore came just before them.
void OpenLineSpan(LineFile& lines, const char* bytes, std::size_t size, std::size_t linesBefore);

// Where in the file the next line starts: the bytes read so far and not yet handed out as lines.
std::size_t NextLineOffset(const LineFile& lines);
