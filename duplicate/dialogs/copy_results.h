// How the copy progress dialog answers a worker's result code: the codes are
// grouped per step, and a code may fall in different groups for different
// steps (11 is a read error when reading, an offer to format when writing).
#pragma once

#include "platform/pm/types.h"

enum class Reaction {
    ReadDone,        // the original is in memory: on to the first copy
    WriteDone,       // one copy made: the next copy, the next disk, or done
    FormatDone,      // the blank is formatted: write the copy at once
    DriveBusy,       // message 28, then the step's prompt again
    ReadError,       // the read error text in the balloon; try again
    WriteError,      // the write error text in the balloon; try again
    OfferFormat,     // message 26: format the target disk?
    WriteProtected,  // message 23: retry the same copy?
    FormatFailed,    // message 27: format again?
    SameDisk,        // the drive still holds the disk of the step before: ask
    TargetFull,      // the target is full, and where: then the Write prompt again
    Unexpected,      // "Unknown error!", and the dialog closes
};

// The reaction to `result` in the completion message `doneMessage`
// (UM_READDONE, UM_WRITEDONE or UM_FORMATDONE).
Reaction ReactionTo(ULONG doneMessage, APIRET result);
