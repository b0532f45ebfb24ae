#include "catalog/line_file.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>

namespace {
constexpr std::size_t READ_BUFFER_SIZE = 64 * 1024;
}

LineFile::~LineFile()
{
    CloseLineFile(*this);
    std::free(text);
}

BOOL OpenLineFile(LineFile& lines, PCSZ path)
{
    CloseLineFile(lines);
    lines.failed = FALSE;
    // Only a plain file can be a data file: a directory has no lines, a
    // device or a pipe may never end (or, opened, never answer).
    struct stat info {};
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
        return FALSE;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        return FALSE;
    }
    std::setvbuf(file, nullptr, _IOFBF, READ_BUFFER_SIZE);
    lines.file = file;
    return TRUE;
}

BOOL ReadLine(LineFile& lines)
{
    if (!lines.file) {
        return FALSE;
    }
    const ssize_t got = getline(&lines.text, &lines.capacity, lines.file);
    if (got < 0) {
        lines.failed = std::ferror(lines.file) ? TRUE : FALSE;
        return FALSE;
    }
    std::size_t length = static_cast<std::size_t>(got);
    if (length > 0 && lines.text[length - 1] == '\n') {
        --length;
        if (length > 0 && lines.text[length - 1] == '\r') {
            --length;
        }
    }
    lines.text[length] = '\0';
    // A NUL byte inside ends the line as text, as it would for any C string.
    lines.length = std::strlen(lines.text);
    return TRUE;
}

void CloseLineFile(LineFile& lines)
{
    if (lines.file) {
        std::fclose(lines.file);
        lines.file = nullptr;
    }
}
