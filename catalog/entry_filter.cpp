/*
 * Matches catalogue records against typed words. MakeEntryFilter splits and folds the text once,
 * then RecordMatches, directly or through the FilterRecord callback, requires every word to occur
 * somewhere in the record. A word is sought first in the entry's own texts, then in four
 * definition names. Those names repeat across records, so the filter remembers, per name, which
 * words it holds.
 */
#include "catalog/entry_filter.h"

#include <cstddef>
#include <string_view>

#include "catalog/sort_orders.h"

namespace {

// The names of the definitions it refers to.
constexpr PCSZ CatalogRecord::*kNameTexts[] = {
    &CatalogRecord::softwareTypeText,
    &CatalogRecord::diskTypeText,
    &CatalogRecord::piracyClassText,
    &CatalogRecord::osText,
};
constexpr std::size_t kMemoWords = 64;  // the bits of NameMemo::holds

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool EntryHolds(const CatalogRecord& record, std::string_view word)
{
    if (!record.entry) {
        return false;
    }
    // The entry's own texts, each within its field's limit (the record's
    // version and comment texts are two of these).
    const auto texts = record.entry->TextsInOrder();
    for (std::size_t f = 0; f < texts.size(); ++f) {
        if (BufferContainsNoCase(texts[f], kEntryTextSizes[f], word)) {
            return true;
        }
    }
    return false;
}

// Which of the words a definition's name holds.
std::uint64_t NameHolds(PCSZ name, const EntryFilter& filter)
{
    if (!name) {
        return 0;
    }
    // The memo is keyed by the name's address, not its characters, so a name rewritten in place
    // needs a new filter. Names 16 bytes apart get neighbouring slots; on a collision the later
    // name replaces the earlier one.
    NameMemo& memo = filter.names[(reinterpret_cast<std::uintptr_t>(name) >> 4) % filter.names.size()];
    if (memo.text != name) {
        memo.text = name;
        memo.holds = 0;
        for (std::size_t i = 0; i < filter.words.size(); ++i) {
            if (ContainsNoCase(name, filter.words[i])) {
                memo.holds |= std::uint64_t{1} << i;
            }
        }
    }
    return memo.holds;
}

bool NamesHold(const CatalogRecord& record, std::size_t word, const EntryFilter& filter)
{
    for (PCSZ CatalogRecord::*text : kNameTexts) {
        // Bit i answers for word i, so beyond 64 words the shifts would be undefined and each name
        // is searched directly.
        if (filter.words.size() <= kMemoWords
                ? (NameHolds(record.*text, filter) >> word) & 1
                : record.*text && ContainsNoCase(record.*text, filter.words[word])) {
            return true;
        }
    }
    return false;
}

}  // namespace

EntryFilter MakeEntryFilter(PCSZ typed)
{
    EntryFilter filter;
    std::string_view rest = typed ? typed : "";
    while (!rest.empty()) {
        std::size_t start = 0;
        while (start < rest.size() && IsBlank(rest[start])) {
            ++start;
        }
        std::size_t end = start;
        while (end < rest.size() && !IsBlank(rest[end])) {
            ++end;
        }
        // Trailing blanks leave start equal to end, so " os  2 " gives just "os" and "2".
        if (end > start) {
            filter.words.push_back(FoldNoCase(rest.substr(start, end - start)));
        }
        rest.remove_prefix(end);
    }
    return filter;
}

bool RecordMatches(const CatalogRecord& record, const EntryFilter& filter)
{
    // Different words may match in different fields; without words, every record matches.
    for (std::size_t i = 0; i < filter.words.size(); ++i) {
        if (!EntryHolds(record, filter.words[i]) && !NamesHold(record, i, filter)) {
            return false;
        }
    }
    return true;
}

BOOL FilterRecord(PRECORDCORE record, PVOID user)
{
    return RecordMatches(*AsCatalogRecord(record), *static_cast<const EntryFilter*>(user)) ? TRUE : FALSE;
}
