#include "catalog/entry_blocks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "platform/base/zeroed_block.h"

namespace {

// One allocation of NewEntries. Nothing of the block is written when it is
// made, so that the thread making its pages ready stays ahead of the reader
// filling it; so the block's bookkeeping lives here, not in the block.
struct EntryBlock {
    const unsigned char* begin;
    const unsigned char* end;
    std::size_t live;  // entries of the block not yet deleted
};

// Every entry block of the process; a handful at most, so it is searched in
// turn. Never destroyed: an entry may still be deleted while the process ends.
std::mutex blocksLock;
std::vector<EntryBlock>& Blocks()
{
    static auto* blocks = new std::vector<EntryBlock>;
    return *blocks;
}

// Frees entry when it was carved from a block, the block too when it was
// the last one left; false for an entry allocated alone.
bool FreeFromBlock(void* entry)
{
    const auto* at = static_cast<const unsigned char*>(entry);
    std::lock_guard<std::mutex> lock(blocksLock);
    std::vector<EntryBlock>& blocks = Blocks();
    const auto found = std::find_if(blocks.begin(), blocks.end(),
                                    [at](const EntryBlock& b) { return at >= b.begin && at < b.end; });
    if (found == blocks.end()) {
        return false;
    }
    if (--found->live == 0) {
        base::freeZeroedBlock(const_cast<unsigned char*>(found->begin));
        blocks.erase(found);
    }
    return true;
}

}  // namespace

void* SoftwareEntry::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size);
}

void* SoftwareEntry::operator new(std::size_t size)
{
    if (void* entry = std::malloc(size)) {
        return entry;
    }
    throw std::bad_alloc();
}

void SoftwareEntry::operator delete(void* entry) noexcept
{
    if (entry && !FreeFromBlock(entry)) {
        std::free(entry);
    }
}

void SoftwareEntry::operator delete(void* entry, const std::nothrow_t&) noexcept
{
    operator delete(entry);
}

bool NewEntries(SoftwareEntry** entries, std::size_t n, base::Filling filling)
{
    if (n == 0) {
        return true;
    }
    if (n > SIZE_MAX / sizeof(SoftwareEntry)) {
        return false;
    }
    const std::size_t bytes = sizeof(SoftwareEntry) * n;
    auto* memory = static_cast<unsigned char*>(base::allocateZeroedBlock(bytes, filling));
    if (!memory) {
        return false;
    }
    try {
        std::lock_guard<std::mutex> lock(blocksLock);
        Blocks().push_back({memory, memory + bytes, n});
    } catch (const std::bad_alloc&) {
        base::freeZeroedBlock(memory);
        return false;
    }
    // Zeroed bytes are a value-initialised entry already: an entry is plain
    // data, and a fresh allocation holds such objects without a constructor
    // having to touch, and so fault in, every page now.
    auto* carved = reinterpret_cast<SoftwareEntry*>(memory);
    for (std::size_t i = 0; i < n; ++i) {
        entries[i] = carved + i;
    }
    return true;
}

void MakeEntriesReady(SoftwareEntry* const* entries, std::size_t first, std::size_t count)
{
    if (count == 0) {
        return;
    }
    // NewEntries carves its entries side by side from the block's start.
    base::makeReadyPart(entries[0], entries[first], count * sizeof(SoftwareEntry));
}
