// Sort keys of a record and the key chain of each order.
#include "catalog/sort_orders.h"

#include <array>
#include <bit>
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

std::string FoldNoCase(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded) {
        c = static_cast<char>(foldTable[static_cast<unsigned char>(c)]);
    }
    return folded;
}

namespace {

// Whether the folded word follows at t, its first byte already found there.
bool RestMatches(const unsigned char* t, const unsigned char* w, std::size_t n)
{
    for (std::size_t i = 1; i < n; ++i) {
        if (foldTable[t[i]] != w[i]) {
            return false;  // a NUL in the text ends it here too: no word byte is NUL
        }
    }
    return true;
}

}  // namespace

bool ContainsNoCase(PCSZ text, std::string_view foldedWord)
{
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    const auto* w = reinterpret_cast<const unsigned char*>(foldedWord.data());
    const std::size_t n = foldedWord.size();
    if (n == 0) {
        return true;
    }
    // The fold touches 'A' to 'Z' only, so a small letter is found in either
    // case by setting the one bit that tells them apart; any other byte is
    // found as itself. One test a byte, as most texts hold no first byte.
    const unsigned char first = w[0];
    const unsigned char caseBit = first >= 'a' && first <= 'z' ? 0x20 : 0;
    for (; *t != '\0'; ++t) {
        if ((*t | caseBit) == first && RestMatches(t, w, n)) {
            return true;
        }
    }
    return false;
}

namespace {

constexpr std::uint64_t ONES = 0x0101010101010101;
constexpr std::uint64_t HIGHS = 0x8080808080808080;

// Non-zero when a byte of v is zero; its lowest set bit marks the first one.
constexpr std::uint64_t ZeroBytes(std::uint64_t v)
{
    return (v - ONES) & ~v & HIGHS;
}

}  // namespace

bool BufferContainsNoCase(const char* buffer, std::size_t size, std::string_view foldedWord)
{
    const auto* t = reinterpret_cast<const unsigned char*>(buffer);
    const auto* w = reinterpret_cast<const unsigned char*>(foldedWord.data());
    const std::size_t n = foldedWord.size();
    if (n == 0) {
        return true;
    }
    // The fold touches 'A' to 'Z' only, so a small letter is found in either
    // case by setting the one bit that tells them apart.
    auto caseBitOf = [](unsigned char c) -> unsigned char { return c >= 'a' && c <= 'z' ? 0x20 : 0; };
    const unsigned char caseBit = caseBitOf(w[0]);
    std::size_t end = size;  // where the text ends: its NUL, or the buffer's end
    // A place j can start the word only when the word ends before the text does.
    auto startsAt = [&](std::size_t j) {
        return j + n <= end && (t[j] | caseBit) == w[0] && RestMatches(t + j, w, n);
    };
    // Eight places at a time, never reading beyond the buffer: a place is
    // looked at byte by byte only where the word's first two bytes both
    // stand, which few places of a text do.
    const std::uint64_t firsts = ONES * w[0];
    const std::uint64_t firstCase = ONES * caseBit;
    const std::uint64_t seconds = n > 1 ? ONES * w[1] : 0;
    const std::uint64_t secondCase = n > 1 ? ONES * caseBitOf(w[1]) : 0;
    std::size_t i = 0;
    for (; i + 9 <= size; i += 8) {
        std::uint64_t chunk;
        std::uint64_t next;  // the bytes after each of the chunk's
        std::memcpy(&chunk, t + i, sizeof chunk);
        std::memcpy(&next, t + i + 1, sizeof next);
        const std::uint64_t nul = ZeroBytes(chunk);
        if (nul != 0) {
            end = i + static_cast<std::size_t>(std::countr_zero(nul)) / 8;
        }
        std::uint64_t differs = (chunk | firstCase) ^ firsts;  // a zero byte where a first byte stands
        if (n > 1) {
            differs |= (next | secondCase) ^ seconds;
        }
        if (ZeroBytes(differs) != 0) {
            for (std::size_t j = i; j < i + 8 && j < end; ++j) {
                if (startsAt(j)) {
                    return true;
                }
            }
        }
        if (nul != 0) {
            return false;
        }
    }
    for (; i < end && t[i] != '\0'; ++i) {
        if (startsAt(i)) {
            return true;
        }
    }
    return false;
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
