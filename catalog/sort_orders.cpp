// Sort keys of a record and the key chain of each order.
#include "catalog/sort_orders.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "catalog/catalog_record.h"
#include "catalog/software_entry.h"
#include "platform/base/ascii.h"
#include "program_state/settings.h"

namespace {

enum class SortKey : char {
    End,           // no further key
    Name,          // N: name, CompareNoCase
    Version,       // V: version, CompareNoCase
    SoftwareType,  // S: softwareType code letter
    DiskType,      // D: diskType code letter
    Os,            // O: nativeOs code letter
    PiracyClass,   // P: piracyClass code letter
};

constexpr std::size_t MAX_KEYS = 6;

struct KeyChain {
    char order;                          // sortOrder
    std::array<SortKey, MAX_KEYS> keys;  // first key first, End-terminated when shorter
};

using enum SortKey;

constexpr KeyChain keyChains[] = {
    {'A', {Name, Version, Os, DiskType, PiracyClass, End}},           // "by Name"
    {'B', {PiracyClass, Name, Version, Os, DiskType, End}},           // "by Piracy Class"
    {'C', {SoftwareType, Name, Version, Os, DiskType, PiracyClass}},  // "by Software Type"
    {'D', {DiskType, Name, Version, Os, PiracyClass, End}},           // "by Disk Type"
    {'E', {Os, Name, Version, DiskType, PiracyClass, End}},           // "by Operating System"
};

// The chain is found by indexing, so the rows must stay in order.
constexpr bool RowsInOrder()
{
    for (std::size_t i = 0; i < std::size(keyChains); ++i) {
        if (keyChains[i].order != 'A' + static_cast<char>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(RowsInOrder());

const KeyChain* ChainOf(char order)
{
    const unsigned index = static_cast<unsigned char>(order) - static_cast<unsigned char>('A');
    return index < std::size(keyChains) ? &keyChains[index] : nullptr;
}

constexpr std::array<unsigned char, 256> MakeFoldTable()
{
    std::array<unsigned char, 256> fold{};
    for (unsigned c = 0; c < 256; ++c) {
        // The one case rule of the program and its platform (the view's find
        // as you type folds the same way): 'A' to 'Z' only.
        fold[c] = static_cast<unsigned char>(ascii::toLower(static_cast<char>(c)));
    }
    return fold;
}
constexpr std::array<unsigned char, 256> foldTable = MakeFoldTable();

// Slot keys order by code letter, which is the definition's place in its list.
int CompareLetters(char a, char b)
{
    const unsigned char ua = static_cast<unsigned char>(a);
    const unsigned char ub = static_cast<unsigned char>(b);
    return ua < ub ? -1 : ua > ub ? 1 : 0;
}

// The code letter a slot key compares.
char LetterOf(SortKey key, const SoftwareEntry& e)
{
    switch (key) {
    case SoftwareType:
        return e.softwareType;
    case DiskType:
        return e.diskType;
    case Os:
        return e.nativeOs;
    case PiracyClass:
        return e.piracyClass;
    default:
        return 0;
    }
}

int CompareKey(SortKey key, const SoftwareEntry& a, const SoftwareEntry& b)
{
    switch (key) {
    case Name:
        return static_cast<SHORT>(CompareNoCase(a.name, b.name));
    case Version:
        return static_cast<SHORT>(CompareNoCase(a.version, b.version));
    case SoftwareType:
        return CompareLetters(a.softwareType, b.softwareType);
    case DiskType:
        return CompareLetters(a.diskType, b.diskType);
    case Os:
        return CompareLetters(a.nativeOs, b.nativeOs);
    case PiracyClass:
        return CompareLetters(a.piracyClass, b.piracyClass);
    case End:
        break;
    }
    return 0;
}

}  // namespace

LONG CompareNoCase(PCSZ a, PCSZ b)
{
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);
    for (;; ++pa, ++pb) {
        const int ca = foldTable[*pa];
        const int cb = foldTable[*pb];
        if (ca != cb || *pa == '\0') {
            return ca - cb;
        }
    }
}

int CompareEntries(const SoftwareEntry& a, const SoftwareEntry& b)
{
    const KeyChain* chain = ChainOf(sortOrder);
    if (!chain) {
        return 0;
    }
    for (SortKey key : chain->keys) {
        if (key == End) {
            break;
        }
        if (const int r = CompareKey(key, a, b)) {
            return r;
        }
    }
    return 0;
}

SHORT CompareRecords(PRECORDCORE a, PRECORDCORE b, PVOID)
{
    return static_cast<SHORT>(CompareEntries(*AsCatalogRecord(a)->entry, *AsCatalogRecord(b)->entry));
}

// Every text is longer than the key, so a text's end, when it comes within
// the key, is a NUL.
static_assert(ENTRY_NAME_SIZE > sizeof(std::uint64_t) && ENTRY_VERSION_SIZE > sizeof(std::uint64_t));

static_assert(LONGEST_KEY_CHAIN == 1 + ENTRY_NAME_SIZE + ENTRY_VERSION_SIZE + 3);

std::uint64_t SortKeyAt(const SoftwareEntry& e, std::size_t part)
{
    constexpr int KEY_BYTES = sizeof(std::uint64_t);
    const KeyChain* chain = ChainOf(sortOrder);
    std::size_t skip = KEY_BYTES * part;  // bytes of the chain before this part
    std::uint64_t key = 0;
    int room = KEY_BYTES;  // bytes of key still free
    auto put = [&](unsigned char byte) {
        if (skip > 0) {
            --skip;
            return;
        }
        key = (key << 8) | byte;
        --room;
    };
    for (std::size_t k = 0; chain && k < MAX_KEYS && chain->keys[k] != End && room > 0; ++k) {
        const SortKey sortKey = chain->keys[k];
        if (sortKey == Name || sortKey == Version) {
            // The text's folded bytes, then its NUL; a text that fills the
            // key leaves no room for the keys after it.
            const unsigned char* text =
                reinterpret_cast<const unsigned char*>(sortKey == Name ? e.name : e.version);
            std::size_t i = 0;
            if (skip > 0) {
                const std::size_t length = std::strlen(reinterpret_cast<const char*>(text));
                if (skip > length) {  // the whole text and its NUL lie before this part
                    skip -= length + 1;
                    continue;
                }
                i = skip;
                skip = 0;
            }
            for (; room > 0 && text[i] != '\0'; ++i) {
                put(foldTable[text[i]]);
            }
            if (room > 0) {
                put(0);
            }
        } else {
            put(static_cast<unsigned char>(LetterOf(sortKey, e)));
        }
    }
    // Left-aligned: the bytes not filled compare as the lowest.
    return room == KEY_BYTES ? 0 : key << (8 * room);
}

std::uint64_t LeadingSortKey(const SoftwareEntry& e)
{
    return SortKeyAt(e, 0);
}
