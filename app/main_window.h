// The main window's client: commands, the details view's notifications, the
// description pane's height and the closing sequence.
#pragma once

#include "platform/pm/messages.h"
#include "platform/pm/types.h"

MRESULT MainWindowProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

// Posted by the platform when the session ends without asking the user
// (SIGTERM, SIGHUP, the desktop session's end, the display's loss); mp1 is
// the SessionEnd. Closes as Exit does, without questions.
constexpr ULONG UM_SESSIONEND = WM_USER + 0x40;

// Posted by start-up once the catalogue is in: the drive configuration's
// problems are shown, after start-up's own messages.
constexpr ULONG UM_DRIVEPROBLEMS = WM_USER + 0x41;

// The process exit status when the catalogue could not be saved and the
// program ends anyway.
constexpr int kExitNotSaved = 3;

// A fresh start: nothing loaded, nothing closed.
void ResetClosing();
// Start-up has read the catalogue: before that, closing never writes it.
void SetCatalogueLoaded();

// What the closing sequence leaves as the process exit status: 0 when the
// catalogue was saved or unchanged, kExitNotSaved when it was left unsaved.
int ClosingExitStatus();
