/*
 * Builds and shows the box for a full target: a fixed text, a blank line, then the drive letter,
 * followed by the drive's description when the query for it succeeds.
 */
#include "duplicate/dialogs/target_full.h"

#include <string>

#include "duplicate/workers/progress_messages.h"
#include "platform/dos/devices.h"
#include "platform/dos/result_codes.h"
#include "platform/pm/pm.h"

namespace {

constexpr const char* kCaption = "No room in the hold!";
constexpr const char* kText =
    "The target be full to the gunwales: this copy does not fit.  Make room there, or choose another "
    "target, and write again.";

// The text, then where the target is.
std::string TextFor(char targetDrive)
{
    std::string where = std::string(1, targetDrive) + ":";
    DRIVEINFO info{};
    // When the query fails, the box still names the drive by its letter alone, as "B:".
    if (DosQueryDriveInfo(targetDrive, &info) == NO_ERROR)
        where += std::string(" ") + info.description;
    return std::string(kText) + "\n\n" + where;
}

}  // namespace

void ShowTargetFull(char targetDrive)
{
    // The temporary string lives until the call returns, so the pointer from c_str() stays valid
    // while the box is up.
    WinMessageBox(HWND_DESKTOP, progressDialog, TextFor(targetDrive).c_str(), kCaption, 0,
                  MB_OK | MB_ICONEXCLAMATION);
}
