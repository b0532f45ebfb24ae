// The five orders of the details view and the case-insensitive comparison
// they, the data file's reader and the definition editors use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pm/container.h"
#include "platform/pm/types.h"

struct SoftwareEntry;

// The bytes of a and b as unsigned, 'A' to 'Z' folded to 'a' to 'z' and
// nothing else; the difference of the first pair that differs, or at the end
// of a. A prefix is smaller, since its NUL is compared.
LONG CompareNoCase(PCSZ a, PCSZ b);

// The text with its bytes folded as CompareNoCase folds them.
std::string FoldNoCase(std::string_view text);
// Whether text holds foldedWord (already folded, not empty), with the text
// folded as CompareNoCase folds it.
bool ContainsNoCase(PCSZ text, std::string_view foldedWord);
// The same for a text in a buffer of `size` bytes, which is read no further
// than its end, also when no NUL ends the text before it.
bool BufferContainsNoCase(const char* buffer, std::size_t size, std::string_view foldedWord);

// The view's sort function: walks the key chain of sortOrder; negative when
// a goes first. Every pair is equal under an order that is not 'A' to 'E'.
SHORT CompareRecords(PRECORDCORE a, PRECORDCORE b, PVOID user);

// The key chain of sortOrder on two entries: what CompareRecords answers for
// their records.
int CompareEntries(const SoftwareEntry& a, const SoftwareEntry& b);

// The first eight bytes of the entry's key chain under sortOrder, as one
// number: texts case-folded with their NUL, slot keys as their letters.
// Where two entries' numbers differ, CompareEntries orders them the same way;
// where they are equal, only CompareEntries can tell.
std::uint64_t LeadingSortKey(const SoftwareEntry& e);

// The longest key chain in bytes: a software type, a name and a version
// with their NULs, and three more letters.
constexpr std::size_t LONGEST_KEY_CHAIN = 1 + 32 + 16 + 3;
// How many eight-byte parts the longest chain fills.
constexpr std::size_t SORT_KEY_PARTS = (LONGEST_KEY_CHAIN + 7) / 8;

// Bytes 8 * part to 8 * part + 7 of the same chain, as one number, the bytes
// past the chain's end as 0; part 0 is LeadingSortKey. Where two entries'
// parts before this one are equal and this one differs, CompareEntries
// orders them the same way; where every part is equal, so are the entries.
std::uint64_t SortKeyAt(const SoftwareEntry& e, std::size_t part);
