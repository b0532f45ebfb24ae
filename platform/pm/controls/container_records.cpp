// Records of the container: allocation in one block with the caller's bytes,
// insertion (placed by the sort function when there is one), removal, item
// order, re-sorting and invalidation.
//
// The records vector follows the window lock's rule (window_record.h): written on
// the container's own thread under the lock, read by a drawing back end
// under it. The sort function is program code, so it is never called with
// the lock held.
#include <algorithm>
#include <functional>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/base/tasks_together.h"
#include "platform/base/zeroed_block.h"
#include "platform/pm/controls/container_state.h"
#include "platform/pm/controls/control_changed.h"

namespace pm {

namespace {

constexpr MRESULT kErrorRecord = ~MRESULT(0);
constexpr std::size_t kRecordAlignment = alignof(RecordHeader);
// An allocation of many records is written in parts, each on a thread of its
// own; fewer records than this to a part would not pay for its thread.
constexpr std::size_t kRecordsAPart = 4096;
constexpr std::size_t kMostParts = 8;

std::size_t roundedUp(std::size_t bytes)
{
    return (bytes + kRecordAlignment - 1) / kRecordAlignment * kRecordAlignment;
}

// How count records with extraBytes each lie in their one allocation.
struct RecordBlockLayout {
    std::size_t front;   // the block's own header
    std::size_t stride;  // from one record's header to the next
    std::size_t size;    // the whole allocation; 0 when it cannot be had
};

RecordBlockLayout recordBlockLayout(ULONG extraBytes, ULONG count)
{
    const std::size_t stride = roundedUp(sizeof(RecordHeader) + sizeof(RECORDCORE) + std::size_t{extraBytes});
    const std::size_t front = roundedUp(sizeof(RecordBlock));
    if (count == 0 || stride > (SIZE_MAX - front) / count)
        return {front, stride, 0};
    return {front, stride, front + stride * count};
}

// The block of the container's that holds header, or nullptr: the blocks
// are kept by address, so the last one that starts before it is the one.
RecordBlock* blockOf(const ContainerState& state, const RecordHeader* header)
{
    const auto* at = reinterpret_cast<const BYTE*>(header);
    const auto& blocks = state.recordBlocks;
    auto after = std::upper_bound(blocks.begin(), blocks.end(), at, [](const BYTE* a, RecordBlock* b) {
        return std::less<const BYTE*>()(a, reinterpret_cast<const BYTE*>(b));
    });
    if (after == blocks.begin())
        return nullptr;
    RecordBlock* block = *(after - 1);
    const BYTE* first = reinterpret_cast<const BYTE*>(blockHeader(block, 0));
    const BYTE* end = first + std::size_t{block->stride} * block->count;
    if (!std::less<const BYTE*>()(at, end) || std::less<const BYTE*>()(at, first) ||
        static_cast<std::size_t>(at - first) % block->stride != 0)
        return nullptr;
    return block;
}

bool ownRecord(const ContainerState& state, PRECORDCORE record)
{
    if (!record)
        return false;
    const RecordHeader* header = headerOf(record);
    return blockOf(state, header) && header->magic == kRecordMagic;
}

// After any change of the item list: every record's position and next link
// follow the list. Call with windowLock() held.
void relink(ContainerState& state)
{
    const std::size_t n = state.records.size();
    for (std::size_t i = 0; i < n; ++i) {
        PRECORDCORE record = state.records[i];
        headerOf(record)->index = static_cast<ULONG>(i);
        record->preccNextRecord = i + 1 < n ? state.records[i + 1] : nullptr;
    }
    followFilter(state);
}

// Swaps in a new item list and tells the back end.
void replaceRecords(ContainerState& state, std::vector<PRECORDCORE>&& records)
{
    {
        WindowLockGuard lock(windowLock());
        state.records.swap(records);
        relink(state);
        ++state.layoutGeneration;
    }
    controlChanged(state.hwnd, ChangeControl);
}

// The sort function as an order. It is made only where the window lock is
// not held, and that is checked once, not at each of its many calls.
struct SortOrder {
    PFNCNRSORT compare;
    PVOID user;
    SortOrder(PFNCNRSORT compare, PVOID user) : compare(compare), user(user)
    {
        expectWindowLockFree("a container's sort function");
    }
    bool operator()(PRECORDCORE a, PRECORDCORE b) const { return compare(a, b, user) < 0; }
};

// Sorts stably. Records that are in order already (as a saved file gives
// them) cost one comparison each: a stable sort would leave them as they are.
void stableSort(std::vector<PRECORDCORE>& records, SortOrder order)
{
    if (std::is_sorted(records.begin(), records.end(), order))
        return;
    std::stable_sort(records.begin(), records.end(), order);
}

// Places a batch among the records already in order: the batch is sorted
// stably first (unless its caller vouched for its order), then each goes
// after the last record that is not greater than it, so equal records keep
// the order they were inserted in.
std::vector<PRECORDCORE> sortedInsertion(const std::vector<PRECORDCORE>& existing,
                                         std::vector<PRECORDCORE>& batch, SortOrder order, bool batchInOrder)
{
    if (!batchInOrder)
        stableSort(batch, order);
    if (existing.empty())
        return std::move(batch);
    std::vector<PRECORDCORE> merged;
    merged.reserve(existing.size() + batch.size());
    auto from = existing.begin();
    for (PRECORDCORE record : batch) {
        auto at = std::upper_bound(from, existing.end(), record, order);
        merged.insert(merged.end(), from, at);
        merged.push_back(record);
        from = at;
    }
    merged.insert(merged.end(), from, existing.end());
    return merged;
}

// Where an unsorted insertion goes: CMA_FIRST, CMA_END or after a record.
LONG insertionPoint(const ContainerState& state, PRECORDCORE order)
{
    if (order == PmCmaPosition(CMA_FIRST))
        return 0;
    if (order == PmCmaPosition(CMA_END))
        return static_cast<LONG>(state.records.size());
    LONG index = recordIndex(state, order);
    return index < 0 ? -1 : index + 1;
}

}  // namespace

void freeRecord(ContainerState& state, RecordHeader* header)
{
    header->magic = 0;
    RecordBlock* block = blockOf(state, header);
    if (block && --block->live == 0) {
        auto& blocks = state.recordBlocks;
        blocks.erase(std::find(blocks.begin(), blocks.end(), block));
        block->~RecordBlock();
        base::freeZeroedBlock(block);
    }
}

RecordHeader* blockHeader(RecordBlock* block, ULONG k)
{
    BYTE* bytes = reinterpret_cast<BYTE*>(block);
    return reinterpret_cast<RecordHeader*>(bytes + roundedUp(sizeof(RecordBlock)) +
                                           std::size_t{block->stride} * k);
}

LONG recordIndex(const ContainerState& state, PRECORDCORE record)
{
    if (!ownRecord(state, record) || !isInserted(headerOf(record)))
        return -1;
    return static_cast<LONG>(headerOf(record)->index);
}

MRESULT Container_AllocRecord(ContainerState& state, ULONG extraBytes, ULONG count)
{
    const RecordBlockLayout layout = recordBlockLayout(extraBytes, count);
    if (layout.size == 0)
        return 0;
    const std::size_t front = layout.front, stride = layout.stride, size = layout.size;
    // All of them in one allocation, zeroed as the caller's bytes must be:
    // a catalogue's thousands of records cost one allocation, not one each.
    // Every record is written below: a few thousand on this thread, their
    // pages made ready at once; more in parts on threads of their own, each
    // taking the faults of its part on its own processor.
    const std::size_t parts = count >= 2 * kRecordsAPart ? std::min<std::size_t>(
                                                               {base::processorCount(), kMostParts,
                                                                count / kRecordsAPart})
                                                         : 1;
    BYTE* bytes = static_cast<BYTE*>(
        base::allocateZeroedBlock(size, parts > 1 ? base::Filling::ByItsWriters : base::Filling::AtOnce));
    if (!bytes)
        return 0;
    try {
        auto& blocks = state.recordBlocks;
        auto* made = reinterpret_cast<RecordBlock*>(bytes);
        blocks.insert(std::upper_bound(blocks.begin(), blocks.end(), made, std::less<RecordBlock*>()), made);
    } catch (const std::bad_alloc&) {
        base::freeZeroedBlock(bytes);
        return 0;
    }
    new (bytes) RecordBlock{state.hwnd, count, count, static_cast<ULONG>(stride)};
    BYTE* records = bytes + front;
    base::runTogether(parts, [&](std::size_t part) {
        const ULONG from = static_cast<ULONG>(count * part / parts);
        const ULONG to = static_cast<ULONG>(count * (part + 1) / parts);
        if (parts > 1)
            base::makeReadyPart(bytes, records + stride * from, stride * (to - from));
        for (ULONG i = from; i < to; ++i) {
            auto* header = new (records + stride * i) RecordHeader{kRecordMagic, kNotInserted};
            auto* record = new (recordOf(header)) RECORDCORE{};
            record->cb = sizeof(RECORDCORE);
            // Linked in the order they lie in: the next one starts a stride on.
            record->preccNextRecord =
                i + 1 < count ? recordOf(reinterpret_cast<RecordHeader*>(records + stride * (i + 1))) : nullptr;
        }
    });
    return MRFROMP(recordOf(reinterpret_cast<RecordHeader*>(records)));
}

MRESULT Container_FreeRecord(ContainerState& state, PRECORDCORE* records, ULONG count)
{
    if (!records || count == 0)
        return FALSE;
    for (ULONG i = 0; i < count; ++i)
        if (!ownRecord(state, records[i]) || isInserted(headerOf(records[i])))
            return FALSE;  // still in the view (or not ours): remove it first
    std::vector<PRECORDCORE> distinct(records, records + count);  // an array may name one twice
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (PRECORDCORE record : distinct)
        freeRecord(state, headerOf(record));
    return TRUE;
}

MRESULT Container_InsertRecord(ContainerState& state, PRECORDCORE first, const RECORDINSERT* insert)
{
    if (!first || !insert || insert->cRecordsInsert == 0)
        return 0;
    // Where to go is looked up before the batch is marked, which would make
    // a record of the batch look like one in the view.
    const LONG at = state.sortRecord ? 0 : insertionPoint(state, insert->pRecordOrder);
    if (at < 0)
        return 0;
    std::vector<PRECORDCORE> batch;
    batch.reserve(insert->cRecordsInsert);
    std::vector<PRECORDCORE> selectedInBatch;  // seldom more than one
    PRECORDCORE record = first;
    bool valid = true;
    for (ULONG i = 0; i < insert->cRecordsInsert; ++i, record = record->preccNextRecord) {
        // Marking as we go finds a chain that names a record twice; the
        // index itself is set when the item list is relinked.
        if (!ownRecord(state, record) || isInserted(headerOf(record))) {
            valid = false;
            break;
        }
        headerOf(record)->index = 0;
        record->flRecordAttr &= ~CRA_FILTERED;  // shown until the next filter
        batch.push_back(record);
        if (record->flRecordAttr & CRA_SELECTED)
            selectedInBatch.push_back(record);
    }
    if (!valid) {
        for (PRECORDCORE marked : batch)
            headerOf(marked)->index = kNotInserted;
        return 0;
    }

    std::vector<PRECORDCORE> records;
    if (state.sortRecord) {
        records = sortedInsertion(state.records, batch, SortOrder{state.sortRecord, nullptr},
                                  insert->cb >= sizeof(RECORDINSERT) && insert->fInOrder);
    } else {
        records.reserve(state.records.size() + batch.size());
        records.assign(state.records.begin(), state.records.begin() + at);
        records.insert(records.end(), batch.begin(), batch.end());
        records.insert(records.end(), state.records.begin() + at, state.records.end());
    }
    {
        // A record that comes selected takes the single selection.
        WindowLockGuard lock(windowLock());
        for (PRECORDCORE added : selectedInBatch) {
            if (state.selected && state.selected != added)
                state.selected->flRecordAttr &= ~CRA_SELECTED;
            state.selected = added;
        }
    }
    replaceRecords(state, std::move(records));
    return static_cast<MRESULT>(state.records.size());
}

MRESULT Container_RemoveRecord(ContainerState& state, PRECORDCORE* records, USHORT count, USHORT flags)
{
    std::vector<PRECORDCORE> removed;
    if (count == 0) {
        removed = state.records;  // 0 removes them all
    } else {
        if (!records)
            return kErrorRecord;
        for (USHORT i = 0; i < count; ++i)
            if (recordIndex(state, records[i]) < 0)
                return kErrorRecord;
        for (USHORT i = 0; i < count; ++i)
            if (isInserted(headerOf(records[i]))) {
                headerOf(records[i])->index = kNotInserted;
                removed.push_back(records[i]);
            }
    }
    std::vector<PRECORDCORE> left;
    if (count != 0) {
        left.reserve(state.records.size() - removed.size());
        for (PRECORDCORE record : state.records)
            if (isInserted(headerOf(record)))
                left.push_back(record);
    }
    {
        WindowLockGuard lock(windowLock());
        for (PRECORDCORE record : removed) {
            if (record == state.selected)
                state.selected = nullptr;
            record->flRecordAttr &= ~CRA_SELECTED;
        }
    }
    replaceRecords(state, std::move(left));
    for (PRECORDCORE record : removed) {
        RecordHeader* header = headerOf(record);
        header->index = kNotInserted;
        record->preccNextRecord = nullptr;
        if (flags & CMA_FREE)
            freeRecord(state, header);
    }
    return static_cast<MRESULT>(state.records.size());
}

MRESULT Container_QueryRecord(ContainerState& state, PRECORDCORE record, USHORT command)
{
    const auto& records = state.records;
    switch (command) {
    case CMA_FIRST:
        return records.empty() ? 0 : MRFROMP(records.front());
    case CMA_LAST:
        return records.empty() ? 0 : MRFROMP(records.back());
    case CMA_NEXT:
    case CMA_PREV: {
        LONG index = recordIndex(state, record);
        if (index < 0)
            return kErrorRecord;
        LONG to = command == CMA_NEXT ? index + 1 : index - 1;
        return to >= 0 && to < static_cast<LONG>(records.size()) ? MRFROMP(records[to]) : 0;
    }
    default:
        return kErrorRecord;
    }
}

MRESULT Container_SortRecord(ContainerState& state, PFNCNRSORT compare, PVOID user)
{
    if (!compare)
        return FALSE;
    std::vector<PRECORDCORE> records = state.records;
    stableSort(records, SortOrder{compare, user});
    replaceRecords(state, std::move(records));
    return TRUE;
}

MRESULT Container_InvalidateRecord(ContainerState& state, PRECORDCORE* records, USHORT count, USHORT flags)
{
    if (records && count != 0)
        for (USHORT i = 0; i < count; ++i)
            if (recordIndex(state, records[i]) < 0)
                return FALSE;
    {
        WindowLockGuard lock(windowLock());
        ++state.contentGeneration;
    }
    controlChanged(state.hwnd, ChangeControl);
    return TRUE;
}

}  // namespace pm
