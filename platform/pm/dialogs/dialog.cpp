// Modal dialogs: loading, the nested message loop, dismissal and the default
// dialog procedure.
#include "platform/pm/dialogs/dialog.h"

#include "platform/pm/dialogs/dialog_keys.h"
#include "platform/pm/dialogs/dialog_template.h"
#include "platform/pm/frame.h"
#include "platform/pm/message_queue.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

struct DialogProgress {
    bool exists = false;  // still a window and a dialog
    bool dismissed = false;
    ULONG result = DID_ERROR;
};

DialogProgress progressOf(HWND dialog)
{
    WindowLockGuard lock(windowLock());
    auto* state = controlState<FrameState>(dialog);
    if (!state || !state->isDialog || findWindow(dialog)->destroying)
        return {};
    return {true, state->dismissed, state->dialogResult};
}

// The owner's top-level frame stays disabled while the dialog runs; only a
// frame this dialog disabled is enabled again.
HWND disableOwner(HWND dialog)
{
    const HWND ownerFrame = frameOf(WinQueryWindow(dialog, QW_OWNER));
    if (!ownerFrame || ownerFrame == dialog || !WinIsWindowEnabled(ownerFrame))
        return 0;
    {
        WindowLockGuard lock(windowLock());
        if (auto* state = controlState<FrameState>(dialog))
            state->disabledOwner = ownerFrame;
    }
    WinEnableWindow(ownerFrame, FALSE);
    return ownerFrame;
}

void enableOwner(HWND dialog)
{
    HWND ownerFrame = 0;
    {
        WindowLockGuard lock(windowLock());
        if (auto* state = controlState<FrameState>(dialog)) {
            ownerFrame = state->disabledOwner;
            state->disabledOwner = 0;
        }
    }
    if (ownerFrame)
        WinEnableWindow(ownerFrame, TRUE);
}

bool onOtherThread(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    const Window* w = findWindow(hwnd);
    return w && w->queue != currentQueue();
}

PFNWP classProcOf(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    const Window* w = findWindow(hwnd);
    return w && w->windowClass ? w->windowClass->proc : nullptr;
}

MRESULT DefDlg_Command(HWND dialog, USHORT id)
{
    WinDismissDlg(dialog, id);
    return 0;
}

// Close (the window manager's button, or WM_CLOSE posted by the program)
// ends the dialog as Cancel does.
MRESULT DefDlg_Close(HWND dialog)
{
    WinDismissDlg(dialog, DID_CANCEL);
    return 0;
}

MRESULT DefDlg_SysCommand(HWND dialog, MPARAM mp1, MPARAM mp2)
{
    if (SHORT1FROMMP(mp1) == SC_CLOSE) {
        WinPostMsg(dialog, WM_CLOSE, 0, 0);
        return 0;
    }
    PFNWP classProc = classProcOf(dialog);
    return classProc ? classProc(dialog, WM_SYSCOMMAND, mp1, mp2) : 0;
}

MRESULT DefDlg_Destroy(HWND dialog, MPARAM mp1, MPARAM mp2)
{
    takeFocusBeforeDialog(dialog);
    PFNWP classProc = classProcOf(dialog);
    return classProc ? classProc(dialog, WM_DESTROY, mp1, mp2) : 0;
}

}  // namespace

}  // namespace pm

using namespace pm;

HWND WinLoadDlg(HWND parent, HWND owner, PFNWP dialogProc, HMODULE module, ULONG id, void* createParams)
{
    const DialogResource* dialog = findDialog(module, id);
    if (!dialog)
        return 0;
    return createDialog(parent, owner, dialogProc, module, *dialog, TemplateUnits::Dialog, createParams);
}

ULONG WinProcessDlg(HWND dialog)
{
    if (!currentQueue() || !progressOf(dialog).exists)
        return DID_ERROR;
    disableOwner(dialog);
    if (!progressOf(dialog).dismissed)
        WinShowWindow(dialog, TRUE);

    // The owner is disabled, not blocked: everything posted to this thread's
    // windows is still dispatched here.
    bool quit = false;
    QMSG msg{};
    DialogProgress progress = progressOf(dialog);
    while (progress.exists && !progress.dismissed) {
        if (!WinGetMsg(0, &msg, 0, 0, 0)) {
            quit = true;
            WinDismissDlg(dialog, DID_CANCEL);
        } else {
            WinDispatchMsg(0, &msg);
        }
        progress = progressOf(dialog);
    }

    if (progress.exists && WinIsWindowVisible(dialog))
        WinShowWindow(dialog, FALSE);
    enableOwner(dialog);
    const HWND focusBefore = takeFocusBeforeDialog(dialog);
    if (focusBefore && WinIsWindow(0, focusBefore))
        WinSetFocus(HWND_DESKTOP, focusBefore);
    // The quit message belongs to the loop outside; hand it on.
    if (quit)
        WinPostMsg(0, WM_QUIT, msg.mp1, msg.mp2);
    return progress.exists ? progress.result : DID_ERROR;
}

ULONG WinDlgBox(HWND parent, HWND owner, PFNWP dialogProc, HMODULE module, ULONG id, void* createParams)
{
    const HWND dialog = WinLoadDlg(parent, owner, dialogProc, module, id, createParams);
    if (!dialog)
        return DID_ERROR;
    const ULONG result = WinProcessDlg(dialog);
    WinDestroyWindow(dialog);
    return result;
}

BOOL WinDismissDlg(HWND dialog, ULONG result)
{
    {
        WindowLockGuard lock(windowLock());
        auto* state = controlState<FrameState>(dialog);
        if (!state || !state->isDialog)
            return FALSE;
        state->dismissed = true;
        state->dialogResult = result;
    }
    // Windows change on their own thread: from elsewhere, the dialog's loop
    // is woken and hides it when it ends.
    if (onOtherThread(dialog))
        WinPostMsg(dialog, WM_NULL, 0, 0);
    else
        WinShowWindow(dialog, FALSE);
    return TRUE;
}

MRESULT WinDefDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        return FALSE;
    case WM_COMMAND:
        return DefDlg_Command(dialog, SHORT1FROMMP(mp1));
    case WM_CLOSE:
        return DefDlg_Close(dialog);
    case WM_SYSCOMMAND:
        return DefDlg_SysCommand(dialog, mp1, mp2);
    case WM_CHAR:
        return dialogChar(dialog, mp1, mp2) ? TRUE : FALSE;
    case WM_DESTROY:
        return DefDlg_Destroy(dialog, mp1, mp2);
    default:
        break;
    }
    PFNWP classProc = classProcOf(dialog);
    return classProc ? classProc(dialog, msg, mp1, mp2) : 0;
}
