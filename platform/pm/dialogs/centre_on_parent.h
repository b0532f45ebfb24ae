// Where the standard dialogs (the font and the file dialog) open when asked
// to be centred: on their parent, or on the screen for the desktop.
#pragma once

#include "platform/pm/types.h"

namespace pm {

void centreOnParent(HWND dialog);

}  // namespace pm
