// Large zeroed blocks, with their pages made ready before the caller's writes
// reach them. The first write to each 4 KiB page of fresh memory costs the
// writer a page fault; for a block of many megabytes, such as the entries or
// the records of a whole catalogue, those faults can cost as much as the work
// done in the block.
#pragma once

#include <cstddef>

namespace base {

// How the caller goes through a new block, which decides how its pages are
// made ready.
enum class Filling {
    // Piece by piece from the start, with work for each piece (a reader
    // parsing into it): another thread makes the pages ready ahead of it.
    Gradually,
    // Straight through: all pages are made ready at once, before the block is
    // handed over, which costs less than a fault for each.
    AtOnce,
    // By several writers at once, each in its own part: nothing is made ready
    // ahead, so that each writer's faults are taken on its own processor.
    ByItsWriters,
};

// bytes of zeroed memory, aligned for any scalar; nullptr without memory.
void* allocateZeroedBlock(std::size_t bytes, Filling filling) noexcept;

// Makes the pages of bytes from `at` on, inside block, ready at once, which
// costs less than a fault at each first write: for a writer of a part of a
// block that is filled ByItsWriters. Nothing for a small block.
void makeReadyPart(void* block, void* at, std::size_t bytes) noexcept;

// Gives back the memory of the whole pages among bytes from `at` on, inside
// block, which read as zeros again afterwards: for a writer that made more
// ready than it came to fill. Nothing for a small block.
void releasePart(void* block, void* at, std::size_t bytes) noexcept;

// Frees a block from allocateZeroedBlock (nullptr is ignored).
void freeZeroedBlock(void* block) noexcept;


}  // namespace base
