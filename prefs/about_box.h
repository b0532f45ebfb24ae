// The about box (300): name, maker, version and a joke; any command closes it.
#pragma once

#include "platform/pm/types.h"

MRESULT AboutDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);
