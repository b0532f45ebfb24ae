// The software entry dialog (200): every field of one entry, read into the
// controls when it opens and written back only on OK.
#pragma once

#include "platform/pm/types.h"

// Creation parameter: the SoftwareEntry to edit.
MRESULT SoftwareEntryDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);
