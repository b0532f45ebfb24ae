// The blank-disk stock dialog (900), run by Settings > Blanks: how many blank
// disks are in stock for each disk type, edited in a working copy and
// written back only on OK.
#pragma once

#include "platform/pm/types.h"

MRESULT BlankStockDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);
