// A file written beside the one it replaces and put in its place only once
// it is complete and on disk, so that a failed save never costs the old one.
#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

#include "platform/pm/types.h"

struct ReplacementFile {
    std::FILE* file = nullptr;  // the new content goes here
    std::string target;         // the file to replace (a symbolic link's target)
    std::string temporary;      // the new file, in target's directory
    mode_t mode = 0;            // the old file's permissions, applied to the new one
    bool keepMode = false;      // there is an old file whose mode to keep

    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();  // abandons a file neither committed nor abandoned
};

// Creates the new file beside path. FALSE when it cannot be created, or when
// path is there but is no plain file.
BOOL OpenReplacement(ReplacementFile& replacement, PCSZ path);

// Flushes the new file to disk, gives it the old one's permissions, renames
// it over path and flushes the directory. FALSE on any failure; up to the
// rename the old file is then untouched and the new one removed.
BOOL CommitReplacement(ReplacementFile& replacement);

// Closes and removes the new file; path stays as it was.
void AbandonReplacement(ReplacementFile& replacement);

// The system calls a replacement makes, one per step, so that tests can make
// any one of them fail.
struct ReplacementCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*fflush)(std::FILE* file);
    int (*fsync)(int fd);
    int (*fchmod)(int fd, mode_t mode);
    int (*fclose)(std::FILE* file);
    int (*rename)(const char* from, const char* to);
    int (*syncDirectory)(const char* directory);
};

extern ReplacementCalls replacementCalls;
extern const ReplacementCalls systemReplacementCalls;
