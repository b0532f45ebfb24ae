// What the rest of the layer asks of the help manager.
#pragma once

#include "platform/pm/types.h"

namespace pm {

// WM_HELP that reached default processing of `window` (a control, dialog or
// frame): shows the panel for it if a help instance is associated with its
// frame chain. Returns true if a panel was shown.
bool helpRequested(HWND window, MPARAM mp1, MPARAM mp2);

// Help about window itself and the windows above it, whatever has the focus
// (a message box asks about its owner this way).
bool helpForWindow(HWND window);

// F1 on a highlighted item of menu: the item's panel from the subtable of
// the menu's window, else that window's extended help.
bool helpForMenuItem(HWND menu, USHORT item);

// A help system command (SC_HELPEXTENDED, SC_HELPKEYS, SC_HELPINDEX) on a frame.
bool helpSystemCommand(HWND frame, USHORT command);

}  // namespace pm
