// The copy progress dialog's window and its messages, which the dialog, the
// disk workers and the abandon confirmation share. The numbers are fixed.
#pragma once

#include "platform/pm/messages.h"
#include "platform/pm/types.h"

// mp1 (copy number, copies); copy 0 is the original disk. Sent by the dialog.
constexpr ULONG UM_SHOWCOPY = WM_USER + 1;
// mp1 (disk number, number of disks). Sent by the dialog.
constexpr ULONG UM_SHOWDISK = WM_USER + 2;
// mp1 the result code. Posted by ReadWorker, WriteWorker, FormatWorker.
constexpr ULONG UM_READDONE = WM_USER + 3;
constexpr ULONG UM_WRITEDONE = WM_USER + 4;
constexpr ULONG UM_FORMATDONE = WM_USER + 5;
// mp1 (head, heads), mp2 (cylinder, cylinders). Posted by a worker before a
// track: every track, or at the job's progressPace, the track it is at.
constexpr ULONG UM_PROGRESS = WM_USER + 6;
// mp1 (message number, 0: its text / other: its caption). Sent by the dialog.
constexpr ULONG UM_SHOWSTATUS = WM_USER + 7;
// mp1 the new copyState. Sent or posted by the dialog.
constexpr ULONG UM_SETSTATE = WM_USER + 8;
// Sent by the abandon confirmation when the user abandons the step.
constexpr ULONG UM_ABANDON = WM_USER + 9;
// mp1 the reason in words (a PCSZ, "SIGTERM"). Sent on the dialog's own
// thread when the program must end now: a running step is stopped, a copy
// it cuts short is said on standard error and logged, and the dialog ends.
constexpr ULONG UM_CUTSHORT = WM_USER + 10;

// The copy progress dialog of the run in progress; set when it opens, before
// any worker starts. There is never more than one.
inline HWND progressDialog = NULLHANDLE;
