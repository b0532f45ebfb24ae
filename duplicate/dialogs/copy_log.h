// The copy log: one line for every original disk read whole and every copy
// written, with the SHA-256 of the whole disk image, appended to
// $XDG_STATE_HOME/brinekeg/copies.log. A log that cannot be written is said
// on standard error; the copy goes on all the same.
#pragma once

#include <ctime>
#include <string>
#include <vector>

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
    std::string medium;                 // the file or device read or written; empty: not known
    bool incomplete = false;            // a copy whose write did not finish
    ULONG tracksDone = 0;               // ... the tracks it wrote, of
    ULONG trackCount = 0;               // ... all of them
    bool unreadable = false;            // an original whose read ended at a bad sector
    std::vector<BadSector> badSectors;  // of the original read, or the copy's original
    bool rescued = false;               // ... filled with the marker
};

// "0/1/5 12/0/3 79/1/18": cylinder/head/sector of each, at most `most`
// (then "and 4 more"); 0 for all.
std::string BadSectorList(const std::vector<BadSector>& sectors, std::size_t most = 0);

// The line, tab-separated and without its line end: the time (ISO 8601,
// local, with its offset), the package's name, "disk n of m", "copy k of c"
// or "original", the drive and what stands behind it, the geometry
// (cylinders x heads x sectors per track x bytes per sector), the SHA-256 of
// the image, "verified", "unverified", "incomplete" or, for an original,
// "-" ("unreadable" for an original whose read failed at a bad sector),
// the file or device ("-" when not known), and what else there is to say
// ("-" when nothing): where an incomplete copy stopped, the bad sectors of
// the original.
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

// A read of the original of `disk` that ended at sectors that stayed bad.
bool LogUnreadableOriginal(const CopyJob& job, SHORT disk);

// What copy `copy` of `disk` is, for a drive that names its copies: the
// package's name and version, the disk and the copy, in UTF-8 ("Sea Word
// 5.1 - disk 1 of 2 - copy 1").
std::string CopyTitle(const CopyJob& job, SHORT disk, SHORT copy);

// "copy 2 of 3 of disk 1 of 2 of Sea Word to B:"
std::string DescribeIncompleteCopy(const CopyJob& job, SHORT disk, SHORT copy);
