// The sort dialog (700): picks one of the five sort orders and re-sorts the
// details view once it has closed.
#pragma once

#include "platform/pm/types.h"

MRESULT SortDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);
