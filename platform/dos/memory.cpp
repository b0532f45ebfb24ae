/*
 * Hands out zeroed heap blocks and records their addresses in a set under a mutex. Freeing goes by
 * that set, so an unknown address is refused before it reaches the heap.
 */
#include "platform/dos/memory.h"

#include <cstdlib>
#include <mutex>
#include <unordered_set>

#include "platform/dos/result_codes.h"

namespace {

struct Blocks {
    std::mutex mutex;
    std::unordered_set<void*> live;
};

Blocks& blocks()
{
    static Blocks* b = new Blocks;  // used by threads still running at exit
    return *b;
}

constexpr ULONG AccessFlags = PAG_READ | PAG_WRITE | PAG_EXECUTE;

}  // namespace

APIRET DosAllocMem(PVOID* block, ULONG size, ULONG flags)
{
    // PAG_COMMIT alone is refused because it grants no access.
    if (!block || size == 0 || (flags & AccessFlags) == 0 || (flags & ~(AccessFlags | PAG_COMMIT)) != 0)
        return ERROR_INVALID_PARAMETER;
    void* memory = std::calloc(1, size);
    if (!memory)
        return ERROR_NOT_ENOUGH_MEMORY;
    Blocks& b = blocks();
    std::lock_guard lock(b.mutex);
    b.live.insert(memory);
    *block = memory;
    return NO_ERROR;
}

APIRET DosFreeMem(PVOID block)
{
    Blocks& b = blocks();
    {
        std::lock_guard lock(b.mutex);
        // The address leaves the set before the block is freed. In the other order another thread
        // could be given the same address in between, and its new entry would be erased here.
        if (!b.live.erase(block))
            return ERROR_INVALID_ADDRESS;
    }
    std::free(block);
    return NO_ERROR;
}

namespace dos {

ULONG LiveMemoryBlocks()
{
    Blocks& b = blocks();
    std::lock_guard lock(b.mutex);
    return static_cast<ULONG>(b.live.size());
}

}  // namespace dos
