/*
 * Moves a dialog to the middle of its parent, or of the screen when the parent is the desktop or
 * has no readable position.
 */
#include "platform/pm/dialogs/centre_on_parent.h"

#include "platform/pm/win.h"

namespace pm {

void centreOnParent(HWND dialog)
{
    SWP parent{}, own{};
    HWND parentWindow = WinQueryWindow(dialog, QW_PARENT);
    if (parentWindow == HWND_DESKTOP || !WinQueryWindowPos(parentWindow, &parent)) {
        parent.cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
        parent.cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    }
    WinQueryWindowPos(dialog, &own);
    // The position is relative to the parent, so only sizes count: 200 wide in 500 gives x = 150.
    WinSetWindowPos(dialog, 0, (parent.cx - own.cx) / 2, (parent.cy - own.cy) / 2, 0, 0, SWP_MOVE);
}

}  // namespace pm
