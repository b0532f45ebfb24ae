// The keyboard of a dialog: keys its items leave alone reach the dialog,
// which moves the focus and presses buttons with them.
#pragma once

#include "platform/pm/types.h"

namespace pm {

// Handles a WM_CHAR that reached `dialog`: Tab and Shift+Tab through the
// WS_TABSTOP items, the cursor keys within a WS_GROUP group, Enter on the
// focused push button or the default one, Escape as DID_CANCEL, and
// mnemonics ("~Ok": Alt+O, or O alone). Returns true if the key was used.
bool dialogChar(HWND dialog, MPARAM mp1, MPARAM mp2);

}  // namespace pm
