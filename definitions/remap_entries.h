// RemapEntries: after a definition editor's commit, translates one code-letter
// field of every catalogue entry through the editor's remap table and points
// the row's text at the new letter's name.
#pragma once

#include "definitions/remap_table.h"
#include "platform/pm/types.h"

// listId names the list by its editor's dialog id: DLG_SOFTWARE_TYPES,
// DLG_PIRACY_CLASSES or DLG_DISK_TYPES. A letter outside the table's
// elements in use (only a hand-edited data file holds one) stays as it is.
// The view is redrawn, not re-sorted. TRUE; FALSE for an unknown list id.
BOOL RemapEntries(USHORT listId, const RemapTable& table);
