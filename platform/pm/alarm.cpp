#include "platform/base/display_bell.h"
#include "platform/pm/win.h"

// Every style rings the one bell the display has.
BOOL WinAlarm(HWND, ULONG style)
{
    if (style > WA_ERROR)
        return FALSE;
    return platform::ringDisplayBell() ? TRUE : FALSE;
}
