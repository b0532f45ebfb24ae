#include "duplicate/dialogs/confirm_abandon.h"

#include <algorithm>

#include "duplicate/workers/progress_messages.h"
#include "platform/dos/dos.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"

namespace {

// The confirmation ends within a message or two once it is dismissed.
constexpr ULONG kLookInterval = 1;

// The template puts the box 70 dialog units below the bottom of whatever it
// is measured from; from the screen's corner that is off the screen, so it is
// measured from the progress dialog's corner instead and kept on the screen.
void placeBelowOwner(HWND dialog)
{
    SWP owner{}, box{};
    if (!WinQueryWindowPos(WinQueryWindow(dialog, QW_OWNER), &owner) || !WinQueryWindowPos(dialog, &box))
        return;
    const LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    const LONG x = std::clamp<LONG>(owner.x + box.x, 0, std::max<LONG>(0, screenCx - box.cx));
    const LONG y = std::clamp<LONG>(owner.y + box.y, 0, std::max<LONG>(0, screenCy - box.cy));
    WinSetWindowPos(dialog, HWND_TOP, x, y, 0, 0, SWP_MOVE);
}

}  // namespace

void ConfirmAbandonThread(ULONG_PTR)
{
    // Connect, with a queue of the default size.
    const HAB anchor = WinInitialize(0);
    const HMQ queue = WinCreateMsgQueue(anchor, 0);
    // Ask.
    const ULONG answer = WinDlgBox(HWND_DESKTOP, progressDialog, ConfirmAbandonDlgProc, NULLHANDLE,
                                   DLG_CONFIRM_ABANDON, nullptr);
    // Tell the dialog, and wait until it has stopped the worker.
    if (answer == DID_OK)
        WinSendMsg(progressDialog, UM_ABANDON, 0, 0);
    // Disconnect.
    WinDestroyMsgQueue(queue);
    WinTerminate(anchor);
}

MRESULT ConfirmAbandonDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2)
{
    switch (message) {
    case WM_INITDLG:
        placeBelowOwner(dialog);
        break;
    case WM_COMMAND:
        WinDismissDlg(dialog, SHORT1FROMMP(mp1));
        return 0;
    }
    return WinDefDlgProc(dialog, message, mp1, mp2);
}

HWND OpenConfirmation(HWND progress)
{
    HWND found = 0;
    const HENUM windows = WinBeginEnumWindows(HWND_DESKTOP);
    for (HWND w = WinGetNextWindow(windows); w && !found; w = WinGetNextWindow(windows))
        if (WinQueryWindowUShort(w, QWS_ID) == DLG_CONFIRM_ABANDON && WinQueryWindow(w, QW_OWNER) == progress)
            found = w;
    WinEndEnumWindows(windows);
    return found;
}

void WaitForConfirmation(TID* tid)
{
    QMSG msg{};
    while (DosWaitThread(tid, DCWW_NOWAIT) == ERROR_THREAD_NOT_TERMINATED) {
        // Looking at the queue handles every message sent to this thread.
        WinPeekMsg(0, &msg, 0, 0, 0, PM_NOREMOVE);
        DosSleep(kLookInterval);
    }
}
