/*
 * Builds and updates the table that maps each code letter at opening to its letter now. Deletions
 * and detachments edit it while the dialog runs; at a sorted commit SortRanks turns names into
 * slots and RemapThroughRanks applies them once.
 */
#include "definitions/remap_table.h"

#include <algorithm>

#include "catalog/definition_tables.h"
#include "catalog/sort_orders.h"

RemapTable IdentityRemap(USHORT count)
{
    RemapTable table{};
    // One element for CODE_FIRST plus one per definition: 3 definitions use 4.
    table.inUse = static_cast<USHORT>(std::min<int>(count + 1, REMAP_TABLE_SIZE));
    for (USHORT k = 0; k < table.inUse; ++k)
        table.letters[k] = static_cast<char>(CODE_FIRST + k);
    return table;
}

// Deleting CODE_FIRST + 2 turns the offsets 0 1 2 3 into 0 1 0 2, in step with the list, where
// later items move up.
void RemapDeleted(RemapTable& table, char d)
{
    for (USHORT k = 0; k < table.inUse; ++k) {
        auto& letter = reinterpret_cast<unsigned char&>(table.letters[k]);
        if (letter == static_cast<unsigned char>(d))
            letter = CODE_FIRST;
        else if (letter > static_cast<unsigned char>(d))
            --letter;
    }
}

void RemapDetached(RemapTable& table, char d)
{
    for (USHORT k = 0; k < table.inUse; ++k)
        if (table.letters[k] == d)
            table.letters[k] = CODE_FIRST;
}

// Ranks count from 1 and stay free of gaps as each name is inserted. "b", "a", "c" give 2, 1, 3;
// of equal names the later one ranks first.
void SortRanks(const char* const* names, USHORT count, USHORT* rank)
{
    for (USHORT i = 1; i <= count; ++i) {
        USHORT best = 0;
        for (USHORT j = 1; j < i; ++j) {
            if (CompareNoCase(names[i], names[j]) > 0)
                best = std::max(best, rank[j]);
            else
                ++rank[j];
        }
        rank[i] = static_cast<USHORT>(best + 1);
    }
}

void RemapThroughRanks(RemapTable& table, const USHORT* rank, USHORT count)
{
    for (USHORT k = 1; k < table.inUse; ++k) {
        // Indexes by the current letter, not k, since deletions may have shifted it; slot 0, a
        // deleted or detached letter, stays.
        const int slot =
            static_cast<unsigned char>(table.letters[k]) - static_cast<unsigned char>(CODE_FIRST);
        // Letters come from the list itself, so a slot past the count cannot
        // occur; such a letter would be left as it is.
        if (slot >= 1 && slot <= count)
            table.letters[k] = static_cast<char>(CODE_FIRST + rank[slot]);
    }
}
