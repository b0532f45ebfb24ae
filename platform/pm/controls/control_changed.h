// Tells the drawing back end that a control's state changed.
#pragma once

#include "platform/pm/backend.h"

namespace pm {

// Call on the control's own thread, without windowLock() held.
inline void controlChanged(HWND hwnd, ULONG changes)
{
    if (haveBackend())
        backend().windowChanged(hwnd, changes);
}

}  // namespace pm
