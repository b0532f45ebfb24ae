#include "platform/pm/controls/container.h"

#include "platform/pm/win.h"

namespace pm {

namespace {
MRESULT Container_Create(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    if (Window* w = findWindow(hwnd))
        w->control = std::make_unique<ContainerState>();
    return 0;
}
}  // namespace

MRESULT ContainerWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        return Container_Create(hwnd);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm
