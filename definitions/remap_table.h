// The remap table of a definition editor: for every code letter as it stood
// when the editor opened, the letter that definition has now. Deleting and
// detaching change it while the editor is open; a sorted commit translates it
// through the new order.
#pragma once

#include "platform/pm/types.h"

// Room for the largest list, the software types: "Unknown" and 32 definitions.
constexpr USHORT REMAP_TABLE_SIZE = 33;

struct RemapTable {
    char letters[REMAP_TABLE_SIZE];  // element k: the letter of the definition that was 'A' + k
    USHORT inUse;                    // elements 0 to the count at opening: count + 1
};

// Nothing has moved: element k is 'A' + k for k = 0 to count.
RemapTable IdentityRemap(USHORT count);

// The definition with letter d was deleted: its entries go to "Unknown" and
// every later definition moves one letter down.
void RemapDeleted(RemapTable& table, char d);

// The definition with letter d keeps its place, but its entries go to "Unknown".
void RemapDetached(RemapTable& table, char d);

// Ranks of a sorted commit: rank[i] (i = 1 to count) is the slot that list
// item i - 1 goes to, by name without regard to case; names that compare
// equal end in the reverse of their list order. names[i] is item i - 1.
void SortRanks(const char* const* names, USHORT count, USHORT* rank);

// After a sorted commit: every letter that is not 'A' becomes 'A' + the rank
// of the item that held it. rank has count + 1 elements.
void RemapThroughRanks(RemapTable& table, const USHORT* rank, USHORT count);
