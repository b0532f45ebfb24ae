// The Drives dialog (1800), run by Settings > Drives: which drive letters
// there are and what stands behind each, with the floppy drives found on
// this machine to pick from. OK writes drives.conf and the drives change at
// once; Cancel leaves everything as it was.
#pragma once

#include "platform/pm/types.h"

MRESULT DrivesDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);
