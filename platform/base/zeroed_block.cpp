#include "platform/base/zeroed_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>

namespace base {

namespace {

// Below this a block is an ordinary allocation: too few pages to be worth it.
constexpr std::size_t kReadyFrom = 1024 * 1024;
// How much the helper thread makes ready at a time.
constexpr std::size_t kReadyStep = 256 * 1024;

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; an older kernel refuses it, and the writer takes the faults
#endif

struct alignas(std::max_align_t) BlockHeader {
    std::size_t mapped;   // bytes of the mapping, header included; 0 for an ordinary allocation
    std::thread* helper;  // making the pages ready; joined before the block goes
};

// Faults the pages in without writing to them: the caller's writes to the
// same pages may already have begun.
void makeReady(unsigned char* from, std::size_t bytes) noexcept
{
    for (std::size_t done = 0; done < bytes; done += kReadyStep) {
        const std::size_t step = bytes - done < kReadyStep ? bytes - done : kReadyStep;
        if (::madvise(from + done, step, MADV_POPULATE_WRITE) != 0) {
            return;  // an older kernel, or no memory: the caller takes the faults itself
        }
    }
}

void* ordinaryBlock(std::size_t bytes) noexcept
{
    void* memory = std::calloc(1, sizeof(BlockHeader) + bytes);
    if (!memory) {
        return nullptr;
    }
    auto* header = new (memory) BlockHeader{0, nullptr};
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
    const std::size_t mapped = sizeof(BlockHeader) + bytes;
    void* memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return nullptr;
    }
    auto* header = new (memory) BlockHeader{mapped, nullptr};
    auto* pages = static_cast<unsigned char*>(memory);  // the mapping starts on a page, as madvise needs
    if (filling == Filling::AtOnce) {
        makeReady(pages, mapped);
    } else {
        try {
            header->helper = new std::thread(makeReady, pages, mapped);
        } catch (...) {
            // No thread to spare: the block is as good, only its faults are the caller's.
            header->helper = nullptr;
        }
    }
    return header + 1;
}

void freeZeroedBlock(void* block) noexcept
{
    if (!block) {
        return;
    }
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    if (header->helper) {
        header->helper->join();
        delete header->helper;
    }
    if (header->mapped == 0) {
        std::free(header);
    } else {
        ::munmap(header, header->mapped);
    }
}

}  // namespace base
