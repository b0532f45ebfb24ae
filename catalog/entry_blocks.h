// Entries carved side by side from one allocation, as a load makes a whole
// catalogue of them at once: one allocation instead of one per entry, its
// pages made ready on another thread while the entries are read into it.
// Each entry is still freed on its own with delete; the allocation goes with
// the last of them.
#pragma once

#include <cstddef>

#include "catalog/software_entry.h"
#include "platform/base/zeroed_block.h"

// Fills entries[0] to entries[n - 1] with n zeroed entries; false without
// memory (nothing is then allocated). filling: how the caller goes through
// them (one reader from the first on, or several readers each in its part).
bool NewEntries(SoftwareEntry** entries, std::size_t n, base::Filling filling = base::Filling::Gradually);

// Makes the pages of entries[first] to entries[first + count - 1], carved by
// one NewEntries ByItsWriters, ready at once: for each of the writers, before
// it fills its part.
void MakeEntriesReady(SoftwareEntry* const* entries, std::size_t first, std::size_t count);
