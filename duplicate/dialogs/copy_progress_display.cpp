// What the copy progress dialog shows: its opening and the display messages.
#include "duplicate/dialogs/copy_progress_display.h"

#include <cstdio>
#include <cstring>

#include "catalog/definition_tables.h"
#include "catalog/software_entry.h"
#include "duplicate/dialogs/copy_progress_state.h"
#include "duplicate/workers/progress_messages.h"
#include "platform/pm/pm.h"
#include "program_state/center_dialog.h"
#include "program_state/message_catalogue.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"

namespace {

// The balloon of bitmap 1601, in the picture's own pixels.
constexpr LONG kPictureCx = 384;
constexpr LONG kPictureCy = 256;
constexpr LONG kBalloonX = 120;
constexpr LONG kBalloonY = 146;
constexpr LONG kBalloonCx = 176;
constexpr LONG kBalloonCy = 94;

struct StatePrompt {
    ULONG state;
    PCSZ button;           // the action button's text
    ULONG balloonMessage;  // its text goes into the balloon; 0 keeps the balloon
    bool cancelDisabled;
};

constexpr StatePrompt kPrompts[] = {
    {COPY_READ, "~Read", MSG_INSERT_ORIGINAL, false},
    {COPY_WRITE, "~Write", MSG_INSERT_BLANK, false},
    {COPY_FORMAT, "~Format", 0, false},
    {COPY_DONE, "~OK", MSG_PIRACY_COMPLETE, true},
};

void showCount(HWND dialog, USHORT id, USHORT n, USHORT total)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u of %u", unsigned{n}, unsigned{total});
    WinSetDlgItemText(dialog, id, text);
}

void showUnsigned(HWND dialog, USHORT id, USHORT value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%u", unsigned{value});
    WinSetDlgItemText(dialog, id, text);
}

// The letter goes where the second of the two spaces before the colon is.
void writeDriveLetter(ULONG messageNumber, char letter)
{
    Message* message = MessageOf(messageNumber);
    const std::size_t length = message ? std::strlen(message->text) : 0;
    if (length >= 2)
        message->text[length - 2] = letter;
}

// On top of its siblings: the picture comes first in the template and would
// otherwise cover the text.
void fitBalloon(HWND dialog, const SWP& picture)
{
    WinSetWindowPos(WinWindowFromID(dialog, PROGRESS_BALLOON), HWND_TOP,
                    picture.x + picture.cx * kBalloonX / kPictureCx,
                    picture.y + picture.cy * kBalloonY / kPictureCy, picture.cx * kBalloonCx / kPictureCx,
                    picture.cy * kBalloonCy / kPictureCy, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
}

void placeFlag(HWND dialog, CopyProgress& progress, const SWP& picture)
{
    const HWND flag = WinWindowFromID(dialog, PROGRESS_FLAG);
    SWP icon{};
    WinQueryWindowPos(flag, &icon);
    progress.flagX = picture.x + picture.cx;
    progress.flagBase = picture.y;
    progress.flagRange = picture.cy - icon.cy;
    WinSetWindowPos(flag, HWND_TOP, progress.flagX, progress.flagBase, 0, 0, SWP_MOVE | SWP_SHOW);
}

}  // namespace

void OpenProgress(HWND dialog, CopyProgress& progress)
{
    const CopyJob& job = *progress.job;
    // The package's name.
    WinSetDlgItemText(dialog, PROGRESS_NAME, job.entry->name);
    // "Original", disk 1.
    WinSendMsg(dialog, UM_SHOWCOPY, MPFROM2SHORT(0, job.copies), 0);
    WinSendMsg(dialog, UM_SHOWDISK, MPFROM2SHORT(1, static_cast<USHORT>(job.entry->diskCount)), 0);
    // The drive letters into the prompts.
    writeDriveLetter(MSG_INSERT_ORIGINAL, SourceDriveOf(job));
    writeDriveLetter(MSG_INSERT_BLANK, TargetDriveOf(job));
    // The first prompt.
    WinSendMsg(dialog, UM_SETSTATE, MPFROMSHORT(COPY_READ), 0);
    // The balloon text over the picture's balloon, the flag at the foot of the mast.
    SWP picture{};
    WinQueryWindowPos(WinWindowFromID(dialog, PROGRESS_PICTURE), &picture);
    fitBalloon(dialog, picture);
    placeFlag(dialog, progress, picture);
    // Over the main window.
    CenterDialog(dialog, mainFrame);
}

MRESULT ShowCopy(HWND dialog, MPARAM mp1)
{
    CopyProgress& progress = ProgressOf(dialog);
    progress.currentCopy = static_cast<SHORT>(SHORT1FROMMP(mp1));
    if (progress.currentCopy < 1)
        WinSetDlgItemText(dialog, PROGRESS_COPY, "Original");
    else
        showCount(dialog, PROGRESS_COPY, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    return 0;
}

MRESULT ShowDisk(HWND dialog, MPARAM mp1)
{
    ProgressOf(dialog).currentDisk = static_cast<SHORT>(SHORT1FROMMP(mp1));
    showCount(dialog, PROGRESS_DISK, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    return 0;
}

MRESULT ShowStatus(HWND dialog, MPARAM mp1)
{
    const Message* message = MessageOf(SHORT1FROMMP(mp1));
    if (message)
        WinSetDlgItemText(dialog, PROGRESS_BALLOON,
                          SHORT2FROMMP(mp1) != 0 ? message->caption : message->text);
    return 0;
}

MRESULT SetState(HWND dialog, MPARAM mp1)
{
    const ULONG state = SHORT1FROMMP(mp1);
    ProgressOf(dialog).copyState = state;
    const HWND action = WinWindowFromID(dialog, DID_OK);
    WinEnableWindow(action, TRUE);
    for (const StatePrompt& prompt : kPrompts) {
        if (prompt.state != state)
            continue;
        WinSetWindowText(action, prompt.button);
        if (prompt.balloonMessage)
            WinSendMsg(dialog, UM_SHOWSTATUS, MPFROM2SHORT(static_cast<USHORT>(prompt.balloonMessage), 0), 0);
        if (prompt.cancelDisabled)
            WinEnableWindow(WinWindowFromID(dialog, DID_CANCEL), FALSE);
    }
    return 0;
}

MRESULT ShowProgress(HWND dialog, MPARAM mp1, MPARAM mp2)
{
    const CopyProgress& progress = ProgressOf(dialog);
    const LONG cylinder = SHORT1FROMMP(mp2);
    const LONG cylinders = SHORT2FROMMP(mp2);
    showUnsigned(dialog, PROGRESS_HEAD, SHORT1FROMMP(mp1));
    showUnsigned(dialog, PROGRESS_TRACK, SHORT1FROMMP(mp2));
    // A one-cylinder medium leaves the flag at the foot of the mast.
    const LONG climbed = cylinders > 1 ? cylinder * progress.flagRange / (cylinders - 1) : 0;
    WinSetWindowPos(WinWindowFromID(dialog, PROGRESS_FLAG), HWND_TOP, progress.flagX,
                    progress.flagBase + climbed, 0, 0, SWP_MOVE | SWP_SHOW);
    return 0;
}
