// Which entries a filter typed above the view keeps: every word typed must be
// found in one of the entry's texts (name, version, install and run texts,
// comment, or the names of its software type, disk type, piracy class and
// native system), case folded as the name sort folds it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/catalog_record.h"
#include "platform/pm/types.h"

// The names of definitions are few and shared by many entries, so what was
// found in one is remembered by where it lies, for the life of the filter.
struct NameMemo {
    PCSZ text = nullptr;      // the name remembered; nullptr: none
    std::uint64_t holds = 0;  // bit i: words[i] is in it
};

struct EntryFilter {
    std::vector<std::string> words;           // folded; none: every entry matches
    mutable std::array<NameMemo, 256> names;  // by where a name lies; used while words fit the bits
};

// The words of what was typed: split at blanks, folded.
EntryFilter MakeEntryFilter(PCSZ typed);

bool RecordMatches(const CatalogRecord& record, const EntryFilter& filter);

// The view's filter function (CM_FILTER); user is the EntryFilter.
BOOL FilterRecord(PRECORDCORE record, PVOID user);
