// Large zeroed blocks whose pages another thread makes ready while the caller
// starts filling them. The first write to each 4 KiB page of fresh memory
// costs the writer a page fault; for a block of many megabytes, such as the
// entries or the records of a whole catalogue, those faults can cost as much
// as the work done in the block. A second core takes most of them instead.
#pragma once

#include <cstddef>

namespace base {

// bytes of zeroed memory, aligned for any scalar; nullptr without memory.
// Its pages are made ready in order from the start, so the caller should
// fill it from the start too.
void* allocateZeroedBlock(std::size_t bytes) noexcept;

// Frees a block from allocateZeroedBlock (nullptr is ignored).
void freeZeroedBlock(void* block) noexcept;

}  // namespace base
