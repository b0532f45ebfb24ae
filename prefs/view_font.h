// The Font command: the view's font picked in the standard font dialog and
// given to the main window's client, which the view and the description
// pane inherit.
#pragma once

#include "platform/pm/types.h"

// FALSE only when the font dialog cannot be shown; Cancel changes nothing.
BOOL ChooseViewFont(HWND client);
