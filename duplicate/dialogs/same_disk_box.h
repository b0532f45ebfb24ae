// The box that says a drive still holds the disk the run's step before read
// or wrote there, so the user can put in the next one, give up the step, or
// say that it is another disk after all (a drive's check can be wrong).
#pragma once

#include "platform/pm/types.h"

enum class SameDiskStep {
    JustRead,   // the original read before is still in the source drive
    JustWrote,  // the copy written before is still in the target drive
};

enum class SameDiskAnswer {
    Retry,        // the next disk is in now: check again
    Cancel,       // back to the step's prompt
    AnotherDisk,  // go on with the disk as it is
};

// The button id of "It is another disk"; Retry and Cancel are MBID_RETRY and
// MBID_CANCEL.
constexpr ULONG MBID_ANOTHER_DISK = 0x0101;

// Asks, owned by the progress dialog.
SameDiskAnswer AskAboutSameDisk(HWND owner, SameDiskStep step);
