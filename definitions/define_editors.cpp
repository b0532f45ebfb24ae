/*
 * Ties the shared name-list dialog procedure to three definition tables. Each descriptor gives it
 * control ids, limits, behaviour choices, the table's count and a function that finds a slot's
 * name buffer; the dialog procedures only add their descriptor to the message. The editor reads
 * names through that function on opening and writes them back through it on OK.
 */
#include "definitions/define_editors.h"

#include "catalog/definition_tables.h"
#include "definitions/name_list_editor.h"
#include "program_state/message_numbers.h"
#include "resources/Brinekeg.h"

namespace {
// Slots start at 1: on opening, slot 1 becomes list item 0.
char* softwareTypeSlot(int slot)
{
    return definitionTables.softwareTypes[slot];
}

char* piracyClassSlot(int slot)
{
    return definitionTables.piracyClasses[slot];
}

char* diskTypeSlot(int slot)
{
    return definitionTables.diskTypes[slot].name;
}

// Where the three editors differ; everything else is the same, control for control.
const NameListEditor kSoftwareTypes = {
    .dialogId = DLG_SOFTWARE_TYPES,
    .list = STYPE_LIST,
    .name = STYPE_NAME,
    .remap = STYPE_REMAP,
    .add = STYPE_ADD,
    .del = STYPE_DELETE,
    .change = STYPE_CHANGE,
    .source = 0,
    .target = 0,
    .maximum = MAX_SOFTWARETYPES,
    .keptFromField = 30,
    .readFromItem = SOFTWARETYPE_NAME_SIZE - 1,
    .deleteMessage = MSG_CONFIRM_DELETE_SOFTWARE_TYPE,
    .markDirty = MarkDirty::OnConfirmedDelete,
    .order = CommitOrder::SortedByName,
    .afterDelete = AfterDelete::NothingSelected,
    .afterAdd = AfterAdd::NotSelected,
    .onDetach = OnDetach::KeepStock,
    .count = &definitionTables.softwareTypeCount,
    .slotName = softwareTypeSlot,
};

// The zero source id switches the drive handling off. In list order item 2 is stored in slot 3, so
// the remap table needs no pass through ranks.
const NameListEditor kPiracyClasses = {
    .dialogId = DLG_PIRACY_CLASSES,
    .list = PCLASS_LIST,
    .name = PCLASS_NAME,
    .remap = PCLASS_REMAP,
    .add = PCLASS_ADD,
    .del = PCLASS_DELETE,
    .change = PCLASS_CHANGE,
    .source = 0,
    .target = 0,
    .maximum = MAX_PIRACYCLASSES,
    .keptFromField = 14,
    .readFromItem = PIRACYCLASS_NAME_SIZE - 1,
    .deleteMessage = MSG_CONFIRM_DELETE_PIRACY_CLASS,
    .markDirty = MarkDirty::OnCommit,
    .order = CommitOrder::ListOrder,
    .afterDelete = AfterDelete::NothingSelected,
    .afterAdd = AfterAdd::NotSelected,
    .onDetach = OnDetach::KeepStock,
    .count = &definitionTables.piracyClassCount,
    .slotName = piracyClassSlot,
};

// The nonzero source id switches the drive handling on. The sort on OK moves drives and stock
// along with their names. Selecting the first item after a delete makes the spin buttons show that
// item's drives instead of the deleted one's.
const NameListEditor kDiskTypes = {
    .dialogId = DLG_DISK_TYPES,
    .list = DTYPE_LIST,
    .name = DTYPE_NAME,
    .remap = DTYPE_REMAP,
    .add = DTYPE_ADD,
    .del = DTYPE_DELETE,
    .change = DTYPE_CHANGE,
    .source = DTYPE_SOURCE,
    .target = DTYPE_TARGET,
    .driveWords = DTYPE_DRIVE_WORDS,
    .maximum = MAX_DISKTYPES,
    .keptFromField = 14,
    .readFromItem = DISKTYPE_NAME_SIZE - 1,
    .deleteMessage = MSG_CONFIRM_DELETE_DISK_TYPE,
    .markDirty = MarkDirty::OnCommit,
    .order = CommitOrder::SortedByName,
    .afterDelete = AfterDelete::FirstSelected,
    .afterAdd = AfterAdd::NewSelected,
    .onDetach = OnDetach::EmptyStock,
    .count = &definitionTables.diskTypeCount,
    .slotName = diskTypeSlot,
};
}  // namespace

MRESULT SoftwareTypesDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2)
{
    // The editor keeps the descriptor's address until WM_DESTROY, so the descriptor must outlive
    // the dialog, as a namespace constant does.
    return NameListDlgProc(kSoftwareTypes, dialog, message, mp1, mp2);
}

MRESULT PiracyClassesDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2)
{
    return NameListDlgProc(kPiracyClasses, dialog, message, mp1, mp2);
}

MRESULT DiskTypesDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2)
{
    return NameListDlgProc(kDiskTypes, dialog, message, mp1, mp2);
}
