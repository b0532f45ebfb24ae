/*
 * Describes the disk-type list to the shared name-list editor as constant data and forwards every
 * dialog message with it; the working copy and the commit are handled there.
 */
#include "definitions/disk_type_editor.h"

#include "catalog/definition_tables.h"
#include "definitions/name_list_editor.h"
#include "program_state/message_numbers.h"
#include "resources/Brinekeg.h"

namespace {
// Slots count from 1, and the pointer leads into definitionTables itself, so the commit writes
// names in place.
char* diskTypeSlot(int slot)
{
    return definitionTables.diskTypes[slot].name;
}

// The nonzero source id is what makes the shared code carry drives and stock.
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
    .maximum = MAX_DISKTYPES,
    .keptFromField = 14,
    .readFromItem = DISKTYPE_NAME_SIZE - 1,
    .deleteMessage = MSG_CONFIRM_DELETE_DISK_TYPE,
    .deleteMarksDirty = false,
    .order = CommitOrder::SortedByName,
    .afterDelete = AfterDelete::FirstSelected,
    .afterAdd = AfterAdd::NewSelected,
    .detachEmptiesStock = true,
    .count = &definitionTables.diskTypeCount,
    .slotName = diskTypeSlot,
};
}  // namespace

MRESULT DiskTypesDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2)
{
    return NameListDlgProc(kDiskTypes, dialog, message, mp1, mp2);
}
