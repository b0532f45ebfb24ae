// What the copy progress dialog shows: its opening and the display messages
// it sends itself. Internal to the dialog; copy_progress_display.cpp.
#pragma once

#include "duplicate/dialogs/copy_progress_state.h"
#include "platform/pm/types.h"

// Opening, in order: fields, drive letters, the first prompt, balloon and flag.
void OpenProgress(HWND dialog, CopyProgress& progress);

// The display messages; each returns the message's result.
MRESULT ShowCopy(HWND dialog, MPARAM mp1);
MRESULT ShowDisk(HWND dialog, MPARAM mp1);
MRESULT ShowStatus(HWND dialog, MPARAM mp1);
MRESULT SetState(HWND dialog, MPARAM mp1);
MRESULT ShowProgress(HWND dialog, MPARAM mp1, MPARAM mp2);
