// The disk-type editor (dialog 600), run by Define > Disk Types: the
// name-list editor with a source and a target drive per disk type, the blank
// stock carried along, and a sorted commit.
#pragma once

#include "platform/pm/types.h"

MRESULT DiskTypesDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);
