#include "duplicate/dialogs/piracy_error.h"

#include "duplicate/workers/progress_messages.h"
#include "platform/pm/pm.h"

void ShowPiracyError()
{
    WinMessageBox(HWND_DESKTOP, progressDialog, "Unknown error!", "Piracy error!", 0,
                  MB_OK | MB_ICONEXCLAMATION);
}
