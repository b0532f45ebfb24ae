// The container control (WC_CONTAINER). Its records and columns come with the
// details view; until then it is a plain child window that fills its place.
#pragma once

#include "platform/pm/window.h"

namespace pm {

struct ContainerState : ControlState {
};

MRESULT ContainerWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace pm
