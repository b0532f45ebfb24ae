#include "duplicate/dialogs/pirate_command.h"

#include "catalog/catalog_state.h"
#include "catalog/definition_tables.h"
#include "catalog/details_view.h"
#include "catalog/software_entry.h"
#include "duplicate/dialogs/copy_progress_dialog.h"
#include "duplicate/dialogs/copy_setup_dialog.h"
#include "duplicate/workers/copy_job.h"
#include "platform/dos/dos.h"
#include "platform/pm/pm.h"
#include "program_state/message_catalogue.h"
#include "resources/Brinekeg.h"

namespace {

// The entry dialog offers 0 to 99 disks; a count outside 1 to 99 comes only
// from a hand-edited data file and is not copied.
constexpr LONG kFewestDisks = 1;
constexpr LONG kMostDisks = 99;

bool copyable(const SoftwareEntry& entry)
{
    const DiskType* type = EntryDiskType(entry);
    return type && type->sourceDrive != NO_DRIVE && type->targetDrive != NO_DRIVE &&
           entry.diskCount >= kFewestDisks && entry.diskCount <= kMostDisks;
}

USHORT askForCopies(HWND view, SoftwareEntry* entry)
{
    return static_cast<USHORT>(
        WinDlgBox(HWND_DESKTOP, view, CopySetupDlgProc, NULLHANDLE, DLG_COPY_SETUP, entry));
}

ULONG runProgress(HWND view, CopyJob& job)
{
    return WinDlgBox(HWND_DESKTOP, view, CopyProgressDlgProc, NULLHANDLE, DLG_COPY_PROGRESS, &job);
}

// The stock is signed: a negative count (a hand-edited file) is too small,
// never a huge one.
bool stockCovers(const DiskType& type, LONG need)
{
    return type.blankStock >= need;
}

void offerDeduction(DiskType& type, LONG need)
{
    if (ShowMessage(MSG_OFFER_DEDUCTION, MB_YESNO | MB_ICONQUESTION) != MBID_YES)
        return;
    type.blankStock -= need;
    catalogDirty = 1;
}

// Copy and account: the stock check, the run, the deduction offer.
void copyAndAccount(HWND view, CopyJob& job, DiskType& type)
{
    const LONG need = LONG{job.copies} * job.entry->diskCount;
    bool run = stockCovers(type, need);
    if (!run)
        run = ShowMessage(MSG_STOCK_TOO_LOW, MB_YESNO | MB_ICONASTERISK) == MBID_YES;
    if (!run)
        return;
    if (runProgress(view, job) == DID_OK && stockCovers(type, need))
        offerDeduction(type, need);
}

}  // namespace

ULONG PirateSoftware(HWND view)
{
    // The selected entry.
    SoftwareEntry* entry = nullptr;
    if (!QuerySelectedRecord(view, &entry) || !entry)
        return MSG_UNDEFINED_ERROR;
    // Drives and disks.
    if (!copyable(*entry))
        return MSG_CANNOT_PIRATE_FORMAT;
    DiskType& type = *EntryDiskType(*entry);

    // The run's record.
    CopyJob job{};
    job.entry = entry;
    job.readHandle = 0;
    job.writeHandle = 0;
    job.image = nullptr;
    job.layout = nullptr;

    // Media errors come back as result codes from here on.
    DosError(FERR_DISABLEHARDERR);
    // How many copies.
    job.copies = askForCopies(view, entry);
    // Copy and account.
    if (job.copies != 0)
        copyAndAccount(view, job, type);
    // Error boxes on again.
    DosError(FERR_ENABLEHARDERR);
    // The disk image and the track layout.
    FreeCopyBuffers(job);
    // The command ran; it has told the user everything itself.
    return 0;
}
