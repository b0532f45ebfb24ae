// The state of the copy progress dialog, kept in its window word. Internal to
// the dialog: its procedure (copy_progress_dialog.cpp) and what it shows
// (copy_progress_display.cpp) both read it.
#pragma once

#include <string>

#include "duplicate/dialogs/same_disk_box.h"
#include "duplicate/workers/copy_job.h"
#include "platform/dos/threads.h"
#include "platform/pm/types.h"

enum CopyState : ULONG {
    COPY_READ = 0,    // an original disk is to be read
    COPY_WRITE = 1,   // a copy is to be written
    COPY_FORMAT = 2,  // the target disk is to be formatted
    COPY_DONE = 3,    // every copy made
};

struct CopyProgress {
    CopyJob* job = nullptr;  // from the creation parameter
    ULONG copyState = COPY_READ;
    SHORT currentCopy = 0;  // 0 while the original is handled, else the copy being made
    SHORT currentDisk = 0;  // the package disk being copied, from 1
    TID workerTid = 0;      // the last worker started; 0 before the first
    TID confirmTid = 0;     // the last confirmation thread started
    LONG flagX = 0;         // the flag's x, the foot of its climb and its height
    LONG flagBase = 0;
    LONG flagRange = 0;
    bool closing = false;  // on its way out: an abandon is no longer acted on
    // What the last completed step on each drive letter did there, for the
    // box that says the disk was not changed since.
    SameDiskStep lastStepOn[kDriveLetters] = {};
    // The SHA-256 of the original last read and kept, and its disk: a drive
    // that cannot tell whether its disk was changed is checked by comparing.
    std::string lastOriginalDigest;
    SHORT lastOriginalDisk = 0;
    // The image file the user picked with "Image..." for this step, and its
    // drive (0: none); the drive's own image is back once the step is done.
    char pickedImageDrive = 0;
    std::string pickedImage;
};

CopyProgress& ProgressOf(HWND dialog);
