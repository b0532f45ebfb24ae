/*
 * Handles a dialog that keeps no state: it is centred at start, and a command posts WM_CLOSE, so
 * closing waits until the handler returns.
 */
#include "prefs/about_box.h"

#include "platform/pm/pm.h"
#include "program_state/center_dialog.h"

MRESULT AboutDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2)
{
    switch (message) {
    case WM_INITDLG:
        CenterDialog(dialog, HWND_DESKTOP);
        return FALSE;
    case WM_COMMAND:
        // OK, Enter and Escape alike.
        WinPostMsg(dialog, WM_CLOSE, 0, 0);
        return 0;
    default:
        return WinDefDlgProc(dialog, message, mp1, mp2);
    }
}
