// The CopyJob: the record of one copy run that the Pirate command owns, the
// progress dialog leads and the disk workers fill.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "catalog/software_entry.h"
#include "platform/dos/devices.h"
#include "platform/pm/types.h"

// A worker's result beyond every code of the platform: the drive says its
// medium is the one this run's last step on it found, so nothing was done.
constexpr APIRET RESULT_SAME_DISK = 0x10001;

constexpr int kDriveLetters = 26;

// About a frame of a 60 Hz screen.
constexpr ULONG kScreenFrameMs = 16;

// A sector that could not be read, by its place on the disk.
struct BadSector {
    USHORT cylinder;
    USHORT head;
    USHORT sector;  // the id on the track, from 1
    bool operator==(const BadSector&) const = default;
};

// What a rescued read puts in place of a sector it could not read: this
// text over and over, so that a copy shows where its original was bad.
inline constexpr char kBadSectorMarker[] = "BAD SECTOR ";

struct CopyJob {
    SoftwareEntry* entry;    // the package copied: its name, diskType and diskCount
    USHORT copies;           // copies of every disk, 1 to 99
    BIOSPARAMETERBLOCK bpb;  // the original disk held in image; set by ReadWorker
    HFILE readHandle;        // the source drive while ReadWorker runs, else 0
    HFILE writeHandle;       // the target drive while WriteWorker or FormatWorker runs, else 0
    PVOID image;             // the whole original disk, track after track; null when none
    TRACKLAYOUT* layout;     // built by the read, used again by every write; null when none
    // 1 once the running worker has ended by itself: set just before its
    // completion message, and left 0 by a worker that stopped on request, so
    // the dialog can tell a finished worker from an abandoned one.
    std::atomic<ULONG> finished;
    // TRUE when the last write read every track back and found it as written
    // (the target drive verifies); set by WriteWorker before it reports.
    BOOL verified;
    // The shortest time in milliseconds between two UM_PROGRESS posts: a
    // screen frame. A floppy takes longer than that over every track, so
    // each is shown; an image drive is not slowed by a post per track.
    // 0: a post before every track.
    ULONG progressPace = kScreenFrameMs;
    // Per drive letter, A: first: TRUE when the next read or write on the
    // drive must find another disk in it than the step before, which
    // completed there. Set by the dialog; a worker that finds the medium
    // changed (or a drive that cannot tell) clears it.
    BOOL mediumMustChange[kDriveLetters] = {};
    // What the last read or write found: MEDIUM_CHANGED, MEDIUM_NOT_CHANGED
    // or MEDIUM_CHANGE_UNKNOWN.
    BYTE mediumChange = MEDIUM_CHANGE_UNKNOWN;
    // The running or last track loop: its tracks, those a request was made
    // for and those done; the dialog reads them to say where a write that
    // did not finish stopped.
    std::atomic<ULONG> trackCount{0};
    std::atomic<ULONG> tracksTried{0};
    std::atomic<ULONG> tracksDone{0};
    // The sectors of the last read that stayed bad after their retries, in
    // disk order; with `rescued` TRUE the read went on with the marker in
    // their place (the source drive's "rescue = yes"), else it ended at the
    // first track that had one.
    std::vector<BadSector> badSectors;
    BOOL rescued = FALSE;
    // What the copy WriteWorker is to write is ("Sea Word 5.1 - disk 1 of 2
    // - copy 1", UTF-8); set by the dialog, handed to the target drive.
    std::string copyTitle;
};

// The flag of `letter` in mediumMustChange, or nullptr for no drive letter.
BOOL* MediumMustChangeOf(CopyJob& job, char letter);

// Frees image and then layout, each if there is one, and sets them to null.
// The start of every read, and the end of the Pirate command.
void FreeCopyBuffers(CopyJob& job);

struct DiskType;

// The disk type an entry's letter names, or nullptr when it names no slot of
// the table (only a hand-edited data file holds such a letter).
DiskType* EntryDiskType(const SoftwareEntry& entry);

// The drive letters of the copied entry's disk type: '@' (no drive) when the
// entry's disk type letter names no slot of the table.
char SourceDriveOf(const CopyJob& job);
char TargetDriveOf(const CopyJob& job);
