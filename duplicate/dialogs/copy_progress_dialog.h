// Dialog 1600, "Plunderkit (tm)": leads the user through the copy run disk by
// disk, starting one disk worker at a time.
#pragma once

#include "platform/pm/types.h"

// Creation parameter: the run's CopyJob. Ends with 1 when every copy is made
// and OK is pressed, with 2 in every other case; no worker outlives it.
MRESULT CopyProgressDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);

// The program must end now (`why`: "SIGTERM", "SIGHUP" ...): a copy run in
// progress stops its step, says on standard error which copy it cut short
// and logs it incomplete, and its dialog ends. Nothing without a run.
void CutCopyRunShort(PCSZ why);
