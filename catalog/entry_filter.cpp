#include "catalog/entry_filter.h"

#include <iterator>
#include <string_view>

#include "catalog/sort_orders.h"

namespace {

// The texts of a record that a word may be found in, besides the name.
constexpr PCSZ CatalogRecord::* kSearchedTexts[] = {
    &CatalogRecord::versionText,     &CatalogRecord::installText,  &CatalogRecord::runText,
    &CatalogRecord::commentText,     &CatalogRecord::softwareTypeText, &CatalogRecord::diskTypeText,
    &CatalogRecord::piracyClassText, &CatalogRecord::osText,
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool RecordHolds(const CatalogRecord& record, std::string_view word)
{
    if (record.entry && ContainsNoCase(record.entry->name, word)) {
        return true;
    }
    for (PCSZ CatalogRecord::* text : kSearchedTexts) {
        if (record.*text && ContainsNoCase(record.*text, word)) {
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
        if (end > start) {
            filter.words.push_back(FoldNoCase(rest.substr(start, end - start)));
        }
        rest.remove_prefix(end);
    }
    return filter;
}

bool RecordMatches(const CatalogRecord& record, const EntryFilter& filter)
{
    for (const std::string& word : filter.words) {
        if (!RecordHolds(record, word)) {
            return false;
        }
    }
    return true;
}

BOOL FilterRecord(PRECORDCORE record, PVOID user)
{
    return RecordMatches(*AsCatalogRecord(record), *static_cast<const EntryFilter*>(user)) ? TRUE : FALSE;
}
