// The box for a target disk of another size than the original in a drive
// that cannot format one (a USB floppy drive takes the size of its disk):
// shown before anything is written, instead of an offer to format that must
// fail.
#pragma once

#include "duplicate/workers/copy_job.h"
#include "platform/pm/types.h"

void TellTargetCannotFormat(HWND owner, const CopyJob& job);
