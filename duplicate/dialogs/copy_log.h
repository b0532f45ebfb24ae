// The copy log: one line for every original disk read whole and every copy
// written, with the SHA-256 of the whole disk image, appended to
// $XDG_STATE_HOME/brinekeg/copies.log. A log that cannot be written is said
// on standard error; the copy goes on all the same.
#pragma once

#include <ctime>
#include <string>

#include "duplicate/workers/copy_job.h"

// Where the log is; empty when the user has no home for it.
std::string CopyLogPath();

// The SHA-256 of the job's image as the read allocated it, in hexadecimal;
// dashes when there is no image.
std::string CopyImageDigest(const CopyJob& job);

// What a line records.
struct CopyLogEvent {
    std::time_t when;
    SHORT disk;     // the package disk, 1 to diskCount
    SHORT copy;     // 0 for the original, else 1 to copies
    char drive;     // the drive read or written
    BOOL verified;  // a copy: every track was read back as written
    std::string medium;       // the file or device read or written; empty: not known
    bool incomplete = false;  // a copy whose write did not finish
    ULONG tracksDone = 0;     // ... the tracks it wrote, of
    ULONG trackCount = 0;     // ... all of them
};

// The line, tab-separated and without its line end: the time (ISO 8601,
// local, with its offset), the package's name, "disk n of m", "copy k of c"
// or "original", the drive and what stands behind it, the geometry
// (cylinders x heads x sectors per track x bytes per sector), the SHA-256 of
// the image, "verified", "unverified", "incomplete" or, for an original,
// "-", the file or device ("-" when not known), and what else there is to
// say ("-" when nothing): where an incomplete copy stopped.
std::string CopyLogLine(const CopyJob& job, const CopyLogEvent& event);

// Appends the line for the job's image as it stands, in one write; false,
// and a line on standard error, when it cannot.
bool LogCopyStep(const CopyJob& job, const CopyLogEvent& event);

// The step that has just completed, now: the read of the original of `disk`
// (copy 0, from the source drive) or the write of `copy` (to the target
// drive, verified as its WriteWorker found).
bool LogCompletedStep(const CopyJob& job, SHORT disk, SHORT copy);

// A write of `copy` that did not finish (failed, abandoned or cut short),
// with the tracks its worker wrote; nothing when no track was tried.
bool LogIncompleteCopy(const CopyJob& job, SHORT disk, SHORT copy);

// "copy 2 of 3 of disk 1 of 2 of Sea Word to B:"
std::string DescribeIncompleteCopy(const CopyJob& job, SHORT disk, SHORT copy);
