// The three disk workers. Each is a thread function whose one argument is the
// address of the run's CopyJob; each opens and locks its drive, does its job
// track by track, unlocks and closes the drive and posts its result code to
// progressDialog, unless it stopped on stopEvent.
#pragma once

#include "platform/dos/threads.h"

// Reads the original disk in the source drive into the CopyJob's image; ends
// with UM_READDONE.
void ReadWorker(ULONG_PTR job);
// Writes the image onto the disk in the target drive; ends with UM_WRITEDONE.
void WriteWorker(ULONG_PTR job);
// Formats the disk in the target drive with the original disk's geometry;
// ends with UM_FORMATDONE.
void FormatWorker(ULONG_PTR job);
