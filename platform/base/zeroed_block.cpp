#include "platform/base/zeroed_block.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>
#include <unistd.h>
#include <algorithm>

namespace base {

namespace {

// Below this a block is an ordinary allocation: too few pages to be worth it.
constexpr std::size_t kReadyFrom = 1024 * 1024;
// How much the helper thread makes ready at a time.
constexpr std::size_t kReadyStep = 256 * 1024;

#ifndef MADV_POPULATE_WRITE
// Linux 5.14; an older kernel refuses it, and the writer takes the faults.
constexpr int MADV_POPULATE_WRITE = 23;
#endif

// Who unmaps a block whose pages a helper thread makes ready: the block's
// owner once the helper is done, or the helper when the owner freed it first.
// Nobody waits for the helper, so a forked child, which has no helper, never
// hangs on one.
enum class Helper : int {
    None,
    Running,
    Done,
    Abandoned
};

struct alignas(std::max_align_t) BlockHeader {
    std::size_t mapped;  // bytes of the mapping, header included; 0 for an ordinary allocation
    std::atomic<Helper> helper;
    bool ready = false;  // every page made ready already
};


// Faults the pages in without writing to them, as the caller's writes to the
// same pages may already have begun.
bool populate(unsigned char* from, std::size_t bytes) noexcept
{
    return ::madvise(from, bytes, MADV_POPULATE_WRITE) == 0;
}

// The helper thread: the block a step at a time, until it is all ready, the
// kernel refuses, or the owner has freed the block.
void makeReady(BlockHeader* header) noexcept
{
    auto* pages = reinterpret_cast<unsigned char*>(header);  // the mapping starts on a page, as madvise needs
    const std::size_t mapped = header->mapped;
    for (std::size_t done = 0; done < mapped; done += kReadyStep) {
        if (header->helper.load() == Helper::Abandoned) {
            break;
        }
        const std::size_t step = mapped - done < kReadyStep ? mapped - done : kReadyStep;
        if (!populate(pages + done, step)) {
            break;  // an older kernel, or no memory: the writer takes the faults itself
        }
    }
    Helper running = Helper::Running;
    if (!header->helper.compare_exchange_strong(running, Helper::Done)) {
        ::munmap(pages, mapped);  // the owner let go of it meanwhile
    }
}

// Another thread makes the block's pages ready, from its start on.
void startHelper(BlockHeader* header) noexcept
{
    header->helper.store(Helper::Running);
    try {
        std::thread(makeReady, header).detach();
    } catch (...) {
        // No thread to spare: the block is as good, only its faults are the writer's.
        header->helper.store(Helper::None);
    }
}

// A mapping of bytes zeroed bytes behind its header; nullptr without memory.
BlockHeader* mappedBlock(std::size_t bytes) noexcept
{
    const std::size_t mapped = sizeof(BlockHeader) + bytes;
    void* memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return nullptr;
    }
    return new (memory) BlockHeader{mapped, Helper::None};
}

void* ordinaryBlock(std::size_t bytes) noexcept
{
    void* memory = std::calloc(1, sizeof(BlockHeader) + bytes);
    if (!memory) {
        return nullptr;
    }
    auto* header = new (memory) BlockHeader{0, Helper::None};
    return header + 1;
}

}  // namespace

void* allocateZeroedBlock(std::size_t bytes, Filling filling) noexcept
{
    if (bytes > SIZE_MAX - sizeof(BlockHeader)) {
        return nullptr;
    }
    if (bytes < kReadyFrom) {
        return ordinaryBlock(bytes);
    }
    BlockHeader* header = mappedBlock(bytes);
    if (!header) {
        return nullptr;
    }
    if (filling == Filling::AtOnce) {
        header->ready = populate(reinterpret_cast<unsigned char*>(header), header->mapped);
    } else if (filling == Filling::Gradually) {
        startHelper(header);
    }
    return header + 1;
}

void makeReadyPart(void* block, void* at, std::size_t bytes) noexcept
{
    if (!block || bytes == 0) {
        return;
    }
    const BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    if (header->mapped == 0 || header->ready || header->helper.load() == Helper::Done) {
        return;
    }
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto mappingStart = reinterpret_cast<std::uintptr_t>(header);
    const std::uintptr_t mappingEnd = mappingStart + header->mapped;
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(at) / page * page;
    const std::uintptr_t to = std::min(mappingEnd, reinterpret_cast<std::uintptr_t>(at) + bytes);
    if (from < mappingStart || from >= to) {
        return;
    }
    populate(reinterpret_cast<unsigned char*>(from), to - from);
}

void releasePart(void* block, void* at, std::size_t bytes) noexcept
{
    if (!block || bytes == 0) {
        return;
    }
    const BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    if (header->mapped == 0) {
        return;
    }
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto mappingStart = reinterpret_cast<std::uintptr_t>(header);
    const std::uintptr_t mappingEnd = mappingStart + header->mapped;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(at) + page - 1) / page * page;
    const std::uintptr_t to = std::min(mappingEnd, reinterpret_cast<std::uintptr_t>(at) + bytes) / page * page;
    if (from < mappingStart || from >= to) {
        return;
    }
    ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

void freeZeroedBlock(void* block) noexcept
{
    if (!block) {
        return;
    }
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    if (header->mapped == 0) {
        header->~BlockHeader();
        std::free(header);
        return;
    }
    Helper running = Helper::Running;
    if (header->helper.compare_exchange_strong(running, Helper::Abandoned)) {
        return;  // the helper unmaps it when it sees this
    }
    ::munmap(header, header->mapped);
}

}  // namespace base
