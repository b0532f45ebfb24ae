#include "duplicate/dialogs/copy_progress_state.h"

#include "platform/pm/win.h"

CopyProgress& ProgressOf(HWND dialog)
{
    return *static_cast<CopyProgress*>(WinQueryWindowPtr(dialog, QWL_USER));
}
