#include "catalog/entry_blocks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "platform/base/zeroed_block.h"

namespace {

// One block of a load's entries once they own it. The block's bookkeeping
// lives here, not in the block, whose pages its writers make ready.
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

// How far ahead of its entries a carver makes its part's pages ready, in
// one call each time: fewer calls than a fault at every page, and little
// given back at the end.
constexpr std::size_t READY_STEP = 128 * 1024;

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

EntryRoom::~EntryRoom()
{
    // Entries carved and never handed over hold no texts of their own: they
    // go with the block.
    base::freeZeroedBlock(block_);
}

bool EntryRoom::Make(const std::vector<std::size_t>& counts)
{
    base::freeZeroedBlock(block_);
    block_ = nullptr;
    partStarts_.clear();
    std::size_t bytes = 0;
    try {
        for (std::size_t count : counts) {
            partStarts_.push_back(bytes);
            if (count > (SIZE_MAX - bytes) / ENTRY_ROOM_LIMIT) {
                partStarts_.clear();
                return false;
            }
            bytes += count * ENTRY_ROOM_LIMIT;
        }
        partStarts_.push_back(bytes);
    } catch (const std::bad_alloc&) {
        partStarts_.clear();
        return false;
    }
    bytes_ = bytes;
    if (bytes == 0) {
        return true;
    }
    // Each writer makes its own part's pages ready as it goes: a part fills
    // only the start of its room.
    block_ = static_cast<unsigned char*>(base::allocateZeroedBlock(bytes, base::Filling::ByItsWriters));
    return block_ != nullptr;
}

void EntryRoom::HandOver(std::size_t entries)
{
    if (!block_) {
        return;
    }
    if (entries == 0) {
        base::freeZeroedBlock(block_);
        block_ = nullptr;
        return;
    }
    std::lock_guard<std::mutex> lock(blocksLock);
    Blocks().push_back({block_, block_ + bytes_, entries});
    block_ = nullptr;
}

EntryCarver::EntryCarver(EntryRoom& room, std::size_t part)
    : block_(room.block_),
      at_(room.block_ + room.partStarts_[part]),
      end_(room.block_ + room.partStarts_[part + 1]),
      readyTo_(at_)
{
}

void EntryCarver::MakeReadyAhead()
{
    if (at_ + ENTRY_ROOM_LIMIT <= readyTo_ || readyTo_ >= end_) {
        return;
    }
    const std::size_t step = std::min<std::size_t>(READY_STEP, static_cast<std::size_t>(end_ - readyTo_));
    base::makeReadyPart(block_, readyTo_, step);
    readyTo_ += step;
}

SoftwareEntry* EntryCarver::Begin()
{
    MakeReadyAhead();
    current_ = new (at_) SoftwareEntry;
    current_->textsKind = EntryTexts::Packed;
    textsAt_ = reinterpret_cast<char*>(current_ + 1);  // where TextOf finds packed texts
    return current_;
}

void EntryCarver::End()
{
    const auto used = static_cast<std::size_t>(reinterpret_cast<unsigned char*>(textsAt_) - at_);
    constexpr std::size_t ALIGNMENT = alignof(SoftwareEntry);
    at_ += (used + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
    current_ = nullptr;
}

void EntryCarver::Finish()
{
    // What was made ready past the last entry, whole pages of it, is given
    // back: it would only count against the catalogue's memory.
    if (readyTo_ > at_) {
        base::releasePart(block_, at_, static_cast<std::size_t>(readyTo_ - at_));
    }
    readyTo_ = at_;
}
