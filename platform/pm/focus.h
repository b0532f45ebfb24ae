// The keyboard focus and the active window, one of each for the whole desktop.
#pragma once

#include "platform/pm/types.h"

namespace pm {

// Called while hwnd is destroyed: the focus and activation no longer name it.
void forgetFocus(HWND hwnd);

}  // namespace pm
