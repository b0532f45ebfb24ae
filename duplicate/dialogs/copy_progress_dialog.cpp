// The copy progress dialog's run: the action button, the workers' results,
// Cancel with its confirmation, the abandon and every way out.
#include "duplicate/dialogs/copy_progress_dialog.h"

#include <cstdio>
#include <new>

#include "catalog/software_entry.h"
#include "duplicate/dialogs/bad_sectors.h"
#include "duplicate/dialogs/confirm_abandon.h"
#include "duplicate/dialogs/copy_log.h"
#include "duplicate/dialogs/copy_progress_display.h"
#include "duplicate/dialogs/copy_progress_state.h"
#include "duplicate/dialogs/copy_results.h"
#include "duplicate/dialogs/piracy_error.h"
#include "duplicate/dialogs/same_disk_box.h"
#include "duplicate/dialogs/step_image.h"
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

// A write the stop cuts short is logged incomplete; the caller says so
// wherever else it must. True when it was one.
bool stopWorker(CopyProgress& progress)
{
    const bool writing = workerRunning(progress) && progress.copyState == COPY_WRITE;
    DosPostEventSem(stopEvent);
    DosWaitThread(&progress.workerTid, DCWW_WAIT);
    if (!writing || progress.job->finished)
        return false;
    LogIncompleteCopy(*progress.job, progress.currentDisk, progress.currentCopy);
    return progress.job->tracksTried > 0;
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
    EndStepImage(progress);
    WinDismissDlg(dialog, result);
}

// The action button in a waiting state: the button off, the step's status,
// the stop event reset, the job's finish cleared, the step's worker started.
void startStep(HWND dialog, CopyProgress& progress, const Step& step)
{
    WinEnableWindow(WinWindowFromID(dialog, DID_OK), FALSE);
    ShowStepImageButton(dialog, progress);
    WinSendMsg(dialog, UM_SHOWSTATUS, MPFROM2SHORT(static_cast<USHORT>(step.statusMessage), 1), 0);
    DosResetEventSem(stopEvent, nullptr);
    progress.job->finished = 0;
    if (step.state == COPY_WRITE)
        progress.job->copyTitle = CopyTitle(*progress.job, progress.currentDisk, progress.currentCopy);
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
    ShowStepImageButton(dialog, ProgressOf(dialog));
}

char driveOfStep(const CopyProgress& progress, ULONG doneMessage)
{
    return doneMessage == UM_READDONE ? SourceDriveOf(*progress.job) : TargetDriveOf(*progress.job);
}

// A completed step: the drive's next step must find another disk there.
void stepCompletedOn(CopyProgress& progress, char drive, SameDiskStep step)
{
    if (BOOL* mustChange = MediumMustChangeOf(*progress.job, drive)) {
        *mustChange = TRUE;
        progress.lastStepOn[drive - 'A'] = step;
    }
}

// A drive that cannot tell whether its disk was changed: the original just
// read is compared with the disk before it.
bool sameAsDiskBefore(const CopyProgress& progress, const std::string& digest)
{
    return progress.job->mediumChange == MEDIUM_CHANGE_UNKNOWN &&
           progress.lastOriginalDisk == progress.currentDisk - 1 && progress.lastOriginalDigest == digest;
}

void keepOriginal(HWND dialog, CopyProgress& progress, std::string digest)
{
    stepCompletedOn(progress, SourceDriveOf(*progress.job), SameDiskStep::JustRead);
    progress.lastOriginalDigest = std::move(digest);
    progress.lastOriginalDisk = progress.currentDisk;
    LogCompletedStep(*progress.job, progress.currentDisk, 0);
    EndStepImage(progress);
    showCopy(dialog, 1, progress.job->copies);
    setState(dialog, COPY_WRITE);
    // Said once, before the first copy of it is written.
    if (progress.job->rescued) {
        ReportBadSectors(*progress.job, progress.currentDisk);
        ShowRescuedRead(dialog, *progress.job);
    }
}

// A read that ended at sectors that stayed bad names them.
void readFailedAtBadSectors(HWND dialog, CopyProgress& progress)
{
    ReportBadSectors(*progress.job, progress.currentDisk);
    LogUnreadableOriginal(*progress.job, progress.currentDisk);
    if (const Message* m = MessageOf(MSG_READING))
        WinSetDlgItemText(dialog, PROGRESS_BALLOON, ReadErrorWithBadSectors(*progress.job, m->text).c_str());
}

void readDone(HWND dialog, CopyProgress& progress)
{
    std::string digest = CopyImageDigest(*progress.job);
    if (sameAsDiskBefore(progress, digest)) {
        switch (AskAboutSameDisk(dialog, SameDiskStep::JustRead)) {
        case SameDiskAnswer::Retry:
            setState(dialog, COPY_READ);
            pressAction(dialog);
            return;
        case SameDiskAnswer::Cancel:
            setState(dialog, COPY_READ);
            return;
        case SameDiskAnswer::AnotherDisk:
            break;
        }
    }
    keepOriginal(dialog, progress, std::move(digest));
}

// The drive said it still holds the disk of its last step.
void sameDisk(HWND dialog, CopyProgress& progress, ULONG doneMessage)
{
    const char drive = driveOfStep(progress, doneMessage);
    BOOL* mustChange = MediumMustChangeOf(*progress.job, drive);
    const SameDiskStep step = mustChange ? progress.lastStepOn[drive - 'A'] : SameDiskStep::JustRead;
    switch (AskAboutSameDisk(dialog, step)) {
    case SameDiskAnswer::Retry:
        pressAction(dialog);
        break;
    case SameDiskAnswer::Cancel:
        setState(dialog, promptAfter(doneMessage));
        break;
    case SameDiskAnswer::AnotherDisk:
        if (mustChange)
            *mustChange = FALSE;
        pressAction(dialog);
        break;
    }
}

void react(HWND dialog, CopyProgress& progress, ULONG doneMessage, Reaction reaction)
{
    switch (reaction) {
    case Reaction::ReadDone:
        readDone(dialog, progress);
        break;
    case Reaction::WriteDone:
        stepCompletedOn(progress, TargetDriveOf(*progress.job), SameDiskStep::JustWrote);
        LogCompletedStep(*progress.job, progress.currentDisk, progress.currentCopy);
        EndStepImage(progress);
        writeSucceeded(dialog, progress);
        break;
    case Reaction::SameDisk:
        sameDisk(dialog, progress, doneMessage);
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
        if (!progress.job->badSectors.empty())
            readFailedAtBadSectors(dialog, progress);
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
    const APIRET result = LONGFROMMP(mp1);
    // A write that failed part way has left a disk that is not the copy.
    if (doneMessage == UM_WRITEDONE && result != NO_ERROR)
        LogIncompleteCopy(*progress.job, progress.currentDisk, progress.currentCopy);
    if (!progress.closing)
        react(dialog, progress, doneMessage, ReactionTo(doneMessage, result));
    return 0;
}

// The program ends now: a write going on is stopped and said to be cut
// short, and the dialog ends as on Cancel.
MRESULT onCutShort(HWND dialog, MPARAM mp1)
{
    CopyProgress& progress = ProgressOf(dialog);
    if (progress.closing)
        return 0;
    const auto* why = static_cast<PCSZ>(PVOIDFROMMP(mp1));
    if (stopWorker(progress))
        std::fprintf(
            stderr, "brinekeg: %s: %s cut short after %lu of %lu tracks; that copy is incomplete\n",
            why ? why : "the end",
            DescribeIncompleteCopy(*progress.job, progress.currentDisk, progress.currentCopy).c_str(),
            static_cast<unsigned long>(progress.job->tracksDone),
            static_cast<unsigned long>(progress.job->trackCount));
    endDialog(dialog, progress, DID_CANCEL);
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

void CutCopyRunShort(PCSZ why)
{
    if (progressDialog)
        WinSendMsg(progressDialog, UM_CUTSHORT, MPFROMP(why), 0);
}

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
    case UM_SETSTATE: {
        const MRESULT set = SetState(dialog, mp1);
        ShowStepImageButton(dialog, ProgressOf(dialog));
        return set;
    }
    case UM_PROGRESS:
        return ShowProgress(dialog, mp1, mp2);
    case UM_READDONE:
    case UM_WRITEDONE:
    case UM_FORMATDONE:
        return onWorkerDone(dialog, message, mp1);
    case UM_ABANDON:
        return onAbandon(dialog);
    case UM_CUTSHORT:
        return onCutShort(dialog, mp1);
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            onAction(dialog, ProgressOf(dialog));
            return 0;
        case DID_CANCEL:
            onCancel(dialog, ProgressOf(dialog));
            return 0;
        case PROGRESS_IMAGE:
            PickStepImage(dialog, ProgressOf(dialog));
            return 0;
        }
        break;
    case WM_CLOSE:
        endDialog(dialog, ProgressOf(dialog), DID_CANCEL);
        return 0;
    }
    return WinDefDlgProc(dialog, message, mp1, mp2);
}
