// Dialog 1500, "Plunderkit": how many copies of every disk of the entry.
#pragma once

#include "platform/pm/types.h"

// Creation parameter: the SoftwareEntry to copy. Ends with the number of
// copies, 1 to 99, or 0 for Cancel.
MRESULT CopySetupDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);
