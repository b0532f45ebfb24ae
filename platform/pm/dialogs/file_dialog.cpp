/*
 * Runs a modal file chooser as a dialog frame without child controls, whose state a drawing back
 * end shows and feeds. WinFileDlg creates the frame, and WM_INITDLG replaces the frame's control
 * state with a FileDialogState. A choice is queued in that state under the window lock and
 * announced by a posted message, on which the dialog procedure moves it into the current path. A
 * posted button arrives as WM_COMMAND and ends the modal loop, after which the path goes into the
 * caller's record, so a choice must be posted before its OK.
 */
#include "platform/pm/dialogs/file_dialog.h"
#include "platform/pm/dialogs/file_dialog_state.h"

#include <cstring>
#include <memory>

#include "platform/pm/backend.h"
#include "platform/pm/controls/control_changed.h"
#include "platform/pm/dialogs/centre_on_parent.h"
#include "platform/pm/dialogs/dialog.h"
#include "platform/pm/dialogs/dialog_template.h"
#include "platform/pm/message_queue.h"
#include "platform/pm/win.h"

using namespace pm;

namespace {

// Room for the desktop's file chooser, in dialog units.
constexpr SHORT kWidth = 360;
constexpr SHORT kHeight = 220;

struct KindOfFlag {
    ULONG flag;
    PmFileDialogKind kind;
    PCSZ title;
};

constexpr KindOfFlag kKinds[] = {
    {FDS_OPEN_DIALOG, PmFileDialogKind::OpenFile, "Open"},
    {FDS_SAVEAS_DIALOG, PmFileDialogKind::SaveFile, "Save As"},
    {FDS_FOLDER_DIALOG, PmFileDialogKind::Folder, "Folder"},
};

// Exactly one of the three kinds.
const KindOfFlag* kindOf(ULONG fl)
{
    // Other bits, such as FDS_CENTER, are ignored: 0x0101 gives the open kind. With 0x0300 the
    // loop finds Open, then meets Save As and returns null, as it does when no kind is set.
    const KindOfFlag* found = nullptr;
    for (const KindOfFlag& k : kKinds) {
        if (!(fl & k.flag))
            continue;
        if (found)
            return nullptr;
        found = &k;
    }
    return found;
}

struct Setup {
    const FILEDLG* record;
    PmFileDialogKind kind;
};

MRESULT FileDlg_Init(HWND dialog, const Setup* setup)
{
    {
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(dialog);
        auto* frame = w ? dynamic_cast<FrameState*>(w->control.get()) : nullptr;
        if (!frame || !setup)
            return FALSE;
        auto state = std::make_unique<FileDialogState>();
        // The frame part is copied first, so what the frame already held survives the replacement
        // of the window's control below. `frame` must not be used after that assignment.
        static_cast<FrameState&>(*state) = *frame;
        state->kind = setup->kind;
        // The read stops at CCHMAXPATH, so a buffer without a NUL does not run past the record.
        state->path = std::string(setup->record->szFullFile, strnlen(setup->record->szFullFile, CCHMAXPATH));
        w->control = std::move(state);
    }
    controlChanged(dialog, ChangeControl);
    if (setup->record->fl & FDS_CENTER)
        centreOnParent(dialog);
    // It has no controls of the layer's: keys (Escape) come to the dialog itself.
    WinSetFocus(HWND_DESKTOP, dialog);
    return TRUE;
}

// The choices are taken in the order the user made them; the last one counts.
MRESULT FileDlg_UserFile(HWND dialog)
{
    {
        WindowLockGuard lock(windowLock());
        auto* state = controlState<FileDialogState>(dialog);
        if (!state || state->choices.empty())
            return 0;
        state->path = std::move(state->choices.front());
        state->choices.pop_front();
    }
    controlChanged(dialog, ChangeControl);
    return 0;
}

MRESULT FileDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        return FileDlg_Init(dialog, static_cast<const Setup*>(PVOIDFROMMP(mp2)));
    case PMM_USERFILE:
        return FileDlg_UserFile(dialog);
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

// A chosen path fits the record or is not taken: a cut path names another file.
bool fillChoice(HWND dialog, FILEDLG* fd)
{
    std::string path;
    {
        WindowLockGuard lock(windowLock());
        auto* state = controlState<FileDialogState>(dialog);
        if (!state)
            return false;
        path = state->path;
    }
    // The NUL needs room too: 4095 bytes fit, 4096 do not. A path with a NUL inside would be read
    // back as a shorter one.
    if (path.empty() || path.size() >= CCHMAXPATH || path.find('\0') != std::string::npos)
        return false;
    std::memcpy(fd->szFullFile, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

HWND WinFileDlg(HWND parent, HWND owner, FILEDLG* fd)
{
    if (!fd || fd->cbSize != sizeof(FILEDLG) || !currentQueue())
        return 0;
    const KindOfFlag* kind = kindOf(fd->fl);
    if (!kind)
        return 0;
    const DialogResource resource = {PM_FILEDIALOG_ID,
                                     fd->pszTitle ? fd->pszTitle : kind->title,
                                     FS_DLGBORDER | WS_CLIPSIBLINGS | WS_SAVEBITS,
                                     FCF_TITLEBAR | FCF_SYSMENU,
                                     0,
                                     0,
                                     kWidth,
                                     kHeight,
                                     {}};
    // Lives on this stack frame, which is enough because WM_INITDLG is handled before createDialog
    // returns.
    Setup setup{fd, kind->kind};
    const HWND dialog =
        createDialog(parent, owner, FileDlgProc, NULLHANDLE, resource, TemplateUnits::Dialog, &setup);
    if (!dialog)
        return 0;
    ULONG result = WinProcessDlg(dialog);
    // An OK whose path cannot be returned counts as Cancel, and szFullFile keeps what the caller
    // put there. The path is read from the window's state, so this must precede WinDestroyWindow.
    if (result == DID_OK && !fillChoice(dialog, fd))
        result = DID_CANCEL;
    fd->lReturn = static_cast<LONG>(result);
    WinDestroyWindow(dialog);
    // The window is already gone; the handle only tells the caller that the dialog ran.
    return dialog;
}

BOOL PmPostFileChoice(HWND fileDialog, const std::string& path)
{
    {
        WindowLockGuard lock(windowLock());
        auto* state = controlState<FileDialogState>(fileDialog);
        if (!state)
            return FALSE;
        // Queued before the message is posted, so the handler finds the path when the message
        // arrives.
        state->choices.push_back(path);
    }
    return WinPostMsg(fileDialog, PMM_USERFILE, 0, 0);
}

BOOL PmPostFileDialogButton(HWND fileDialog, USHORT button)
{
    {
        WindowLockGuard lock(windowLock());
        if (!controlState<FileDialogState>(fileDialog))
            return FALSE;
    }
    return WinPostMsg(fileDialog, WM_COMMAND, MPFROMSHORT(button), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
}
