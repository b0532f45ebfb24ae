// A text file read line by line, every line whole however long it is, and
// without its line end (LF, or CR LF as the writer puts it).
#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/pm/types.h"

struct LineFile {
    std::FILE* file = nullptr;
    char* text = nullptr;      // the current line, NUL-terminated; a NUL byte in it ends it as text
    std::size_t length = 0;    // of text, up to its first NUL
    std::size_t capacity = 0;  // bytes of text's buffer
    BOOL failed = FALSE;       // reading stopped on an error, not at the end of the file

    LineFile() = default;
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;
    ~LineFile();
};

// FALSE when path cannot be opened for reading or is no plain file.
BOOL OpenLineFile(LineFile& lines, PCSZ path);
// The next line into lines.text; FALSE at the end of the file or on a read
// error (lines.failed tells which).
BOOL ReadLine(LineFile& lines);
void CloseLineFile(LineFile& lines);
