// What the copy progress dialog says of the sectors a read could not read:
// on standard error, in the balloon when the read ended at them, and, when
// the source drive rescues, in one box before the first copy is written.
#pragma once

#include <string>

#include "duplicate/workers/copy_job.h"
#include "platform/pm/types.h"

// "brinekeg: A: disk 1 of 2 of Sea Word: 3 bad sectors (cylinder/head/sector)
// 0/1/5 12/0/3 79/1/18; ..." on standard error.
void ReportBadSectors(const CopyJob& job, SHORT disk);

// The read error text with the bad sectors after it, for the balloon.
std::string ReadErrorWithBadSectors(const CopyJob& job, const char* readErrorText);

// The box that says how many sectors were bad and that every copy carries
// the marker in their place; owned by the dialog.
void ShowRescuedRead(HWND dialog, const CopyJob& job);
