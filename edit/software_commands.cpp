/*
 * Runs the add, change and delete commands, tying together the entry dialog, the record view and
 * the shared entryCount and catalogDirty. Adding and changing pass an entry to the same dialog,
 * which writes into it and marks the catalogue dirty on OK; deleting opens no dialog and so sets
 * the mark itself. entryCount moves only after a record has gone into or out of the view.
 */
#include "edit/software_commands.h"

#include <limits>
#include <new>

#include "catalog/catalog_record.h"
#include "catalog/catalog_state.h"
#include "catalog/details_view.h"
#include "catalog/software_entry.h"
#include "edit/software_entry_dialog.h"
#include "platform/pm/pm.h"
#include "program_state/message_catalogue.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"

namespace {
void noRoom()
{
    ShowMessage(MSG_NO_ROOM, MB_OK | MB_ICONEXCLAMATION);
}

void giveStartingValues(SoftwareEntry* e)
{
    *e = SoftwareEntry{};
    e->diskType = e->piracyClass = e->softwareType = e->nativeOs = 'A';
    e->protection = e->obsolete = 'A';
}

// The entry travels as the dialog's creation parameter. DID_OK means the dialog has already
// written its controls into *e.
ULONG editEntry(SoftwareEntry* e)
{
    return WinDlgBox(HWND_DESKTOP, mainFrame, SoftwareEntryDlgProc, NULLHANDLE, DLG_SOFTWARE_ENTRY, e);
}
}  // namespace

BOOL AddSoftware(HWND view)
{
    // entryCount is 16-bit: one more would wrap to 0, and the next save would
    // then write no entries at all.
    if (entryCount == std::numeric_limits<USHORT>::max()) {
        noRoom();
        return FALSE;
    }
    auto* e = new (std::nothrow) SoftwareEntry;
    if (!e) {
        noRoom();
        return FALSE;
    }
    giveStartingValues(e);
    // Leaving without OK is no failure: the entry never reached the view, so it is freed here.
    if (editEntry(e) != DID_OK) {
        delete e;
        return TRUE;
    }
    if (!InsertRecords(view, &e, 1)) {
        noRoom();
        delete e;
        return FALSE;
    }
    ++entryCount;
    return TRUE;
}

BOOL ChangeSoftware(HWND view)
{
    SoftwareEntry* e = nullptr;
    CatalogRecord* record = QuerySelectedRecord(view, &e);
    if (!record || !e)
        return FALSE;
    if (editEntry(e) == DID_OK) {
        // The dialog changed the entry, not the record, so the record is filled again before the
        // view redraws it.
        FillRecords(&e, record, 1);
        PRECORDCORE one = &record->core;
        WinSendMsg(view, CM_INVALIDATERECORD, MPFROMP(&one), MPFROM2SHORT(1, CMA_ERASE));
        WinSetWindowText(descriptionPane, e->comment);
    }
    return TRUE;
}

BOOL DeleteSoftware(HWND view)
{
    SoftwareEntry* e = nullptr;
    CatalogRecord* record = QuerySelectedRecord(view, &e);
    if (!record)
        return FALSE;
    // The record leaves the view before its entry is freed, so the view never
    // refers to a freed entry.
    PRECORDCORE one = &record->core;
    WinSendMsg(view, CM_REMOVERECORD, MPFROMP(&one), MPFROM2SHORT(1, CMA_FREE | CMA_INVALIDATE));
    delete e;
    --entryCount;
    catalogDirty = 1;
    return TRUE;
}
