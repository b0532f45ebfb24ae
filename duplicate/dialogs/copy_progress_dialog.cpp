// The copy progress dialog's run: the action button, the workers' results,
// Cancel with its confirmation, the abandon and every way out.
#include "duplicate/dialogs/copy_progress_dialog.h"

#include <new>

#include "catalog/software_entry.h"
#include "duplicate/dialogs/confirm_abandon.h"
#include "duplicate/dialogs/copy_log.h"
#include "duplicate/dialogs/copy_progress_display.h"
#include "duplicate/dialogs/copy_progress_state.h"
#include "duplicate/dialogs/copy_results.h"
#include "duplicate/dialogs/piracy_error.h"
#include "duplicate/dialogs/target_full.h"
#include "duplicate/workers/disk_workers.h"
#include "duplicate/workers/progress_messages.h"
#include "platform/dos/dos.h"
#include "platform/pm/pm.h"
#include "program_state/message_catalogue.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"

namespace {

constexpr ULONG kThreadStack = 4096;

struct Step {
    ULONG state;
    ULONG statusMessage;  // its caption shows while the step runs
    PFNTHREAD worker;
};

constexpr Step kSteps[] = {
    {COPY_READ, MSG_READING, ReadWorker},
    {COPY_WRITE, MSG_WRITING, WriteWorker},
    {COPY_FORMAT, MSG_FORMATTING, FormatWorker},
};

void setState(HWND dialog, ULONG state)
{
    WinSendMsg(dialog, UM_SETSTATE, MPFROMSHORT(static_cast<USHORT>(state)), 0);
}

void showCopy(HWND dialog, SHORT copy, USHORT copies)
{
    WinSendMsg(dialog, UM_SHOWCOPY, MPFROM2SHORT(static_cast<USHORT>(copy), copies), 0);
}

void pressAction(HWND dialog)
{
    WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

bool workerRunning(CopyProgress& progress)
{
    return DosWaitThread(&progress.workerTid, DCWW_NOWAIT) == ERROR_THREAD_NOT_TERMINATED;
}

void stopWorker(CopyProgress& progress)
{
    DosPostEventSem(stopEvent);
    DosWaitThread(&progress.workerTid, DCWW_WAIT);
}

// A confirmation still open when the dialog ends is answered "Keep on
// sailing!" and its thread waited for; an abandon it sends meanwhile is
// handled while waiting, and ignored.
void endConfirmation(HWND dialog, CopyProgress& progress)
{
    if (HWND confirmation = OpenConfirmation(dialog))
        WinDismissDlg(confirmation, DID_CANCEL);
    WaitForConfirmation(&progress.confirmTid);
}

void endDialog(HWND dialog, CopyProgress& progress, ULONG result)
{
    progress.closing = true;
    stopWorker(progress);
    endConfirmation(dialog, progress);
    WinDismissDlg(dialog, result);
}

// The action button in a waiting state: the button off, the step's status,
// the stop event reset, the job's finish cleared, the step's worker started.
void startStep(HWND dialog, CopyProgress& progress, const Step& step)
{
    WinEnableWindow(WinWindowFromID(dialog, DID_OK), FALSE);
    WinSendMsg(dialog, UM_SHOWSTATUS, MPFROM2SHORT(static_cast<USHORT>(step.statusMessage), 1), 0);
    DosResetEventSem(stopEvent, nullptr);
    progress.job->finished = 0;
    TID started = 0;
    if (DosCreateThread(&started, step.worker, reinterpret_cast<ULONG_PTR>(progress.job), CREATE_READY,
                        kThreadStack) != NO_ERROR) {
        ShowPiracyError();
        WinSendMsg(dialog, WM_CLOSE, 0, 0);
        return;
    }
    progress.workerTid = started;
}

void onAction(HWND dialog, CopyProgress& progress)
{
    if (progress.copyState == COPY_DONE) {
        endDialog(dialog, progress, DID_OK);
        return;
    }
    for (const Step& step : kSteps)
        if (step.state == progress.copyState)
            startStep(dialog, progress, step);
}

void onCancel(HWND dialog, CopyProgress& progress)
{
    // Once every copy is made Cancel is disabled; Esc, which still asks for
    // it, must not end the run without its OK.
    if (!WinIsWindowEnabled(WinWindowFromID(dialog, DID_CANCEL)))
        return;
    if (!workerRunning(progress)) {
        WinPostMsg(dialog, WM_CLOSE, 0, 0);
        return;
    }
    TID started = 0;
    if (DosCreateThread(&started, ConfirmAbandonThread, 0, CREATE_READY, kThreadStack) != NO_ERROR) {
        // Without the question the run goes on; the user can still close the dialog.
        ShowPiracyError();
        return;
    }
    progress.confirmTid = started;
}

// The counters move only on success.
void writeSucceeded(HWND dialog, CopyProgress& progress)
{
    const USHORT copies = progress.job->copies;
    const auto disks = static_cast<SHORT>(progress.job->entry->diskCount);
    if (progress.currentCopy < copies) {
        showCopy(dialog, static_cast<SHORT>(progress.currentCopy + 1), copies);
        setState(dialog, COPY_WRITE);
    } else if (progress.currentDisk < disks) {
        setState(dialog, COPY_READ);
        showCopy(dialog, 0, copies);
        WinSendMsg(dialog, UM_SHOWDISK, MPFROM2SHORT(static_cast<USHORT>(progress.currentDisk + 1), disks),
                   0);
    } else {
        setState(dialog, COPY_DONE);
    }
}

// The prompt of the step that reported, for a drive that was busy.
ULONG promptAfter(ULONG doneMessage)
{
    return doneMessage == UM_READDONE ? COPY_READ : COPY_WRITE;
}

void tryAgainFromBalloon(HWND dialog, ULONG message)
{
    WinSendMsg(dialog, UM_SHOWSTATUS, MPFROM2SHORT(static_cast<USHORT>(message), 0), 0);
    WinEnableWindow(WinWindowFromID(dialog, DID_OK), TRUE);
}

void react(HWND dialog, CopyProgress& progress, ULONG doneMessage, Reaction reaction)
{
    switch (reaction) {
    case Reaction::ReadDone:
        LogCompletedStep(*progress.job, progress.currentDisk, 0);
        showCopy(dialog, 1, progress.job->copies);
        setState(dialog, COPY_WRITE);
        break;
    case Reaction::WriteDone:
        LogCompletedStep(*progress.job, progress.currentDisk, progress.currentCopy);
        writeSucceeded(dialog, progress);
        break;
    case Reaction::FormatDone:
        setState(dialog, COPY_WRITE);
        pressAction(dialog);
        break;
    case Reaction::DriveBusy:
        ShowMessage(MSG_DRIVE_IN_USE, MB_OK);
        setState(dialog, promptAfter(doneMessage));
        break;
    case Reaction::ReadError:
        tryAgainFromBalloon(dialog, MSG_READING);
        break;
    case Reaction::WriteError:
        tryAgainFromBalloon(dialog, MSG_WRITING);
        break;
    case Reaction::OfferFormat:
        if (ShowMessage(MSG_OFFER_FORMAT, MB_YESNO) == MBID_YES) {
            setState(dialog, COPY_FORMAT);
            pressAction(dialog);
        } else {
            setState(dialog, COPY_WRITE);
        }
        break;
    case Reaction::WriteProtected:
        if (ShowMessage(MSG_WRITE_PROTECTED, MB_RETRYCANCEL) == MBID_RETRY)
            pressAction(dialog);
        else
            setState(dialog, COPY_WRITE);
        break;
    case Reaction::FormatFailed:
        if (ShowMessage(MSG_FORMAT_FAILED, MB_RETRYCANCEL) == MBID_RETRY) {
            setState(dialog, COPY_FORMAT);
            pressAction(dialog);
        } else {
            setState(dialog, COPY_WRITE);
        }
        break;
    case Reaction::TargetFull:
        ShowTargetFull(TargetDriveOf(*progress.job));
        setState(dialog, COPY_WRITE);
        break;
    case Reaction::Unexpected:
        ShowPiracyError();
        WinPostMsg(dialog, WM_CLOSE, 0, 0);
        break;
    }
}

MRESULT onWorkerDone(HWND dialog, ULONG doneMessage, MPARAM mp1)
{
    CopyProgress& progress = ProgressOf(dialog);
    if (!progress.closing)
        react(dialog, progress, doneMessage, ReactionTo(doneMessage, LONGFROMMP(mp1)));
    return 0;
}

// A worker that ended by itself before it saw the stop has its result queued
// already: that result carries the run on, and the abandoned step is not
// entered again over it.
MRESULT onAbandon(HWND dialog)
{
    CopyProgress& progress = ProgressOf(dialog);
    if (progress.closing)
        return 0;
    stopWorker(progress);
    if (!progress.job->finished)
        WinPostMsg(dialog, UM_SETSTATE, MPFROMSHORT(static_cast<USHORT>(progress.copyState)), 0);
    return 0;
}

MRESULT onInit(HWND dialog, MPARAM mp2)
{
    // Help.
    if (helpInstance)
        WinAssociateHelpInstance(helpInstance, dialog);
    // The run, and the handle the workers post to.
    auto* progress = new (std::nothrow) CopyProgress;
    if (!progress) {
        WinDismissDlg(dialog, DID_CANCEL);
        return FALSE;
    }
    progress->job = static_cast<CopyJob*>(PVOIDFROMMP(mp2));
    WinSetWindowPtr(dialog, QWL_USER, progress);
    progressDialog = dialog;
    OpenProgress(dialog, *progress);
    return FALSE;
}

MRESULT onDestroy(HWND dialog, MPARAM mp1, MPARAM mp2)
{
    delete static_cast<CopyProgress*>(WinQueryWindowPtr(dialog, QWL_USER));
    WinSetWindowPtr(dialog, QWL_USER, nullptr);
    if (progressDialog == dialog)
        progressDialog = NULLHANDLE;
    return WinDefDlgProc(dialog, WM_DESTROY, mp1, mp2);
}

}  // namespace

MRESULT CopyProgressDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2)
{
    // A dialog whose state could not be made only ends.
    if (message != WM_INITDLG && !WinQueryWindowPtr(dialog, QWL_USER))
        return WinDefDlgProc(dialog, message, mp1, mp2);
    switch (message) {
    case WM_INITDLG:
        return onInit(dialog, mp2);
    case WM_DESTROY:
        return onDestroy(dialog, mp1, mp2);
    case UM_SHOWCOPY:
        return ShowCopy(dialog, mp1);
    case UM_SHOWDISK:
        return ShowDisk(dialog, mp1);
    case UM_SHOWSTATUS:
        return ShowStatus(dialog, mp1);
    case UM_SETSTATE:
        return SetState(dialog, mp1);
    case UM_PROGRESS:
        return ShowProgress(dialog, mp1, mp2);
    case UM_READDONE:
    case UM_WRITEDONE:
    case UM_FORMATDONE:
        return onWorkerDone(dialog, message, mp1);
    case UM_ABANDON:
        return onAbandon(dialog);
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            onAction(dialog, ProgressOf(dialog));
            return 0;
        case DID_CANCEL:
            onCancel(dialog, ProgressOf(dialog));
            return 0;
        }
        break;
    case WM_CLOSE:
        endDialog(dialog, ProgressOf(dialog), DID_CANCEL);
        return 0;
    }
    return WinDefDlgProc(dialog, message, mp1, mp2);
}
