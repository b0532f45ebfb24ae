#include "program_state/center_dialog.h"

#include "platform/pm/pm.h"

BOOL CenterDialog(HWND dialog, HWND reference)
{
    SWP ref, dlg;
    if (!WinQueryWindowPos(reference, &ref))
        return FALSE;
    if (!WinQueryWindowPos(dialog, &dlg))
        return FALSE;
    // Division rounds toward zero and the results are 16-bit, as positions were.
    auto x = static_cast<SHORT>((ref.cx - dlg.cx) / 2 + ref.x);
    auto y = static_cast<SHORT>((ref.cy - dlg.cy) / 2 + ref.y);
    return WinSetWindowPos(dialog, HWND_TOP, x, y, 0, 0, SWP_MOVE | SWP_SHOW);
}
