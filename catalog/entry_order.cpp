// Sorting by a compact key taken from each entry once (the leading bytes of
// its key chain): a radix sort of the keys, which is stable; within a run of
// equal keys, the chain's next eight bytes as another such key, and so on.
#include "catalog/entry_order.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "catalog/sort_orders.h"

namespace {

struct Keyed {
    std::uint64_t key;   // a part of the key chain of entry `index` of the batch
    std::uint32_t index;
};

// The batch being sorted: its entries as they came, and where their second
// key parts were taken, when they were.
struct Batch {
    std::vector<SoftwareEntry*> entries;
    const EntrySortKeys* keys = nullptr;

    std::uint64_t partOf(std::uint32_t index, std::size_t part) const
    {
        return part == 1 && keys ? keys[index].second : SortKeyAt(*entries[index], part);
    }
};

constexpr int KEY_BYTES = 8;

// Stable least-significant-byte-first radix sort of items by key. The counts
// of every byte are taken in one pass over the keys; a byte that is the same
// in every key costs no pass of its own.
void RadixSort(std::vector<Keyed>& items, std::vector<Keyed>& spare)
{
    std::array<std::array<std::size_t, 256>, KEY_BYTES> counts{};
    for (const Keyed& k : items) {
        for (int byte = 0; byte < KEY_BYTES; ++byte) {
            ++counts[byte][(k.key >> (8 * byte)) & 0xFF];
        }
    }
    for (int byte = 0; byte < KEY_BYTES; ++byte) {
        const auto& count = counts[byte];
        if (std::find(count.begin(), count.end(), items.size()) != count.end()) {
            continue;  // every key has the same byte here
        }
        std::array<std::size_t, 256> start;
        std::size_t at = 0;
        for (std::size_t b = 0; b < start.size(); ++b) {
            start[b] = at;
            at += count[b];
        }
        const int shift = 8 * byte;
        for (const Keyed& k : items) {
            spare[start[(k.key >> shift) & 0xFF]++] = k;
        }
        items.swap(spare);
    }
}

bool KeyBefore(const Keyed& a, const Keyed& b)
{
    return a.key < b.key;
}

// Settles a run of entries whose key parts before `part` are all equal by
// the parts from `part` on, each taken once per entry: a run of names that
// share long prefixes is sorted by numbers, not by walking the entries again
// for every comparison. A run already in order is only checked. Where every
// part is equal, so are the entries, and they keep the order they came in.
void SettleRun(const Batch& batch, std::vector<Keyed>::iterator run, std::vector<Keyed>::iterator end,
               std::size_t part)
{
    if (part >= SORT_KEY_PARTS) {
        return;
    }
    if (part > 1 || !batch.keys) {
        // The run's entries lie anywhere in memory: all of them are asked
        // for at once, before the first is read.
        for (auto k = run; k != end; ++k) {
            const char* entry = reinterpret_cast<const char*>(batch.entries[k->index]);
            __builtin_prefetch(entry);
            // A loaded entry's name and version follow it.
            __builtin_prefetch(entry + sizeof(SoftwareEntry) + ENTRY_NAME_SIZE + ENTRY_VERSION_SIZE - 1);
        }
    }
    for (auto k = run; k != end; ++k) {
        k->key = batch.partOf(k->index, part);
    }
    if (!std::is_sorted(run, end, KeyBefore)) {
        std::stable_sort(run, end, KeyBefore);  // may ask for memory
    }
    while (run != end) {
        auto tiedEnd = run + 1;
        while (tiedEnd != end && tiedEnd->key == run->key) {
            ++tiedEnd;
        }
        if (tiedEnd - run > 1) {
            SettleRun(batch, run, tiedEnd, part + 1);
        }
        run = tiedEnd;
    }
}

// Entries whose leading keys are equal are told apart by the parts of their
// key chains after it.
void SortRunsOfEqualKeys(const Batch& batch, std::vector<Keyed>& items)
{
    for (auto run = items.begin(); run != items.end();) {
        auto end = run + 1;
        while (end != items.end() && end->key == run->key) {
            ++end;
        }
        if (end - run > 1) {
            SettleRun(batch, run, end, 1);
        }
        run = end;
    }
}

// The sort of both kinds of key: leading(i) is entry i's leading key part.
template <typename Leading>
BOOL SortBatch(SoftwareEntry** entries, ULONG n, const EntrySortKeys* keys, Leading leading)
{
    Batch batch;
    std::vector<Keyed> keyed;
    std::vector<Keyed> spare;
    try {
        batch.entries.assign(entries, entries + n);
        batch.keys = keys;
        keyed.reserve(n);
        for (ULONG i = 0; i < n; ++i) {
            keyed.push_back({leading(i), static_cast<std::uint32_t>(i)});
        }
        // A file the program saved comes in order already.
        const bool inOrder = std::is_sorted(keyed.begin(), keyed.end(), KeyBefore);
        if (!inOrder) {
            spare.resize(n);
            RadixSort(keyed, spare);
        }
        SortRunsOfEqualKeys(batch, keyed);  // stable_sort may ask for memory too
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    for (ULONG i = 0; i < n; ++i) {
        entries[i] = batch.entries[keyed[i].index];
    }
    return TRUE;
}

}  // namespace

BOOL SortEntriesForView(SoftwareEntry** entries, const std::uint64_t* keys, ULONG n)
{
    return SortBatch(entries, n, nullptr, [keys](ULONG i) { return keys[i]; });
}

BOOL SortEntriesForView(SoftwareEntry** entries, const EntrySortKeys* keys, ULONG n)
{
    return SortBatch(entries, n, keys, [keys](ULONG i) { return keys[i].leading; });
}
