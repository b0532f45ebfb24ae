// The main window's client: commands, the details view's notifications, the
// description pane's height and the closing sequence.
#pragma once

#include "platform/pm/types.h"

MRESULT MainWindowProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
