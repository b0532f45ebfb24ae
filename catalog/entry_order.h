// The order the view will give a batch of entries, found before the batch
// reaches it, so that a load of many entries is not sorted one comparison of
// records at a time.
#pragma once

#include <cstdint>

#include "catalog/software_entry.h"
#include "platform/pm/types.h"

// Reorders entries[0..n-1] into the order CompareRecords gives under
// sortOrder; entries it finds equal keep the order they came in, as in the
// view's own stable insertion. keys[i] is LeadingSortKey(*entries[i]), taken
// by the caller while the entry was fresh in memory. FALSE, entries
// unchanged, when there is no memory for the sort.
BOOL SortEntriesForView(SoftwareEntry** entries, const std::uint64_t* keys, ULONG n);

// The first two eight-byte parts of an entry's key chain (SortKeyAt 0 and 1),
// taken while the entry was fresh in memory: with the second one too, runs
// of entries whose leading parts tie are settled without going back to the
// entries for the most of them.
struct EntrySortKeys {
    std::uint64_t leading;
    std::uint64_t second;
};
BOOL SortEntriesForView(SoftwareEntry** entries, const EntrySortKeys* keys, ULONG n);
