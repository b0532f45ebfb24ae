// Dialog 1600, "Plunderkit (tm)": leads the user through the copy run disk by
// disk, starting one disk worker at a time.
#pragma once

#include "platform/pm/types.h"

// Creation parameter: the run's CopyJob. Ends with 1 when every copy is made
// and OK is pressed, with 2 in every other case; no worker outlives it.
MRESULT CopyProgressDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);
