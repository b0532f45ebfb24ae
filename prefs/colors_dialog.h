// The colours dialog (800): the view's text and background colours, picked
// from two grids of the sixteen colour indices and tried on a sample text.
#pragma once

#include "platform/pm/types.h"

MRESULT ColorDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);
