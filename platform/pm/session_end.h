// The end of the program's session that nobody asked it about: SIGTERM,
// SIGHUP (the terminal or the login going away), the end of the desktop
// session and the loss of the display. Each is turned into one message for a
// window the program names, so that the program can close as it would on
// Exit, only without questions.
#pragma once

#include "platform/pm/types.h"

enum class SessionEnd : ULONG {
    Terminated = 1,   // SIGTERM
    HungUp = 2,       // SIGHUP
    DesktopEnds = 3,  // the desktop session ends (the session manager asks to save)
    DisplayLost = 4,  // the connection to the display broke
};

// From now on each session end posts `message` (mp1 the SessionEnd) to
// `window`. Installs the signal handlers; FALSE if they cannot be installed.
BOOL PmWatchSessionEnd(HWND window, ULONG message);

// Puts the signals' previous handling back and forgets the window.
void PmStopWatchingSessionEnd();

// For drawing back ends: the desktop session ends, or the display is gone.
// The display's loss ends the process right after the report, so on the
// window's own thread its message is sent and handled before this returns;
// everything else is posted.
void PmReportSessionEnd(SessionEnd why);

// A short name of the reason, for standard error ("SIGTERM", "display lost").
PCSZ PmSessionEndName(SessionEnd why);
