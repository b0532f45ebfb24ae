// The abandon confirmation (dialog 1700): asked on a thread of its own while
// the progress dialog goes on handling its worker's messages.
#pragma once

#include "platform/dos/threads.h"
#include "platform/pm/types.h"

// The thread: its own anchor block and queue, dialog 1700 owned by
// progressDialog, and UM_ABANDON sent to it on "Abandon Ship". The argument
// is not used.
void ConfirmAbandonThread(ULONG_PTR unused);

// Ends with the command: 1 "Abandon Ship", 2 "Keep on sailing!" or Esc.
MRESULT ConfirmAbandonDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);

// The confirmation now open over `progress`, or 0.
HWND OpenConfirmation(HWND progress);

// Waits for the confirmation thread `tid` to end while handling what it sends
// meanwhile (an abandon confirmed just as the wait began), so the two threads
// never wait for each other.
void WaitForConfirmation(TID* tid);
