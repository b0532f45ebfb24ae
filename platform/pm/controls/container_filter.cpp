// Filtering: a program's function decides which records are shown; the
// others keep their place in item order with CRA_FILTERED and are neither
// drawn nor selectable.
#include <algorithm>

#include "platform/pm/controls/container_state.h"
#include "platform/pm/controls/control_changed.h"

namespace pm {

namespace {

// The inserted records in the order they lie in memory, block by block.
// After a re-sort item order leaps about memory, and what a filter function
// reads of each record (and of the data it points to, laid out in the order
// the records were made) would miss the caches at every call in that order.
std::vector<PRECORDCORE> inMemoryOrder(const ContainerState& state)
{
    std::vector<PRECORDCORE> inserted;
    inserted.reserve(state.records.size());
    for (RecordBlock* block : state.recordBlocks)
        for (ULONG k = 0; k < block->count; ++k) {
            RecordHeader* header = blockHeader(block, k);
            if (header->magic == kRecordMagic && isInserted(header))
                inserted.push_back(recordOf(header));
        }
    return inserted;
}

// The program's answers, by item index, asked where the window lock is not
// held: the function is program code and may send messages of its own.
std::vector<unsigned char> askFilter(ContainerState& state, const std::vector<PRECORDCORE>& records,
                                     PFNCNRFILTER filter, PVOID user)
{
    expectWindowLockFree("a container's filter function");
    std::vector<unsigned char> keep(state.records.size(), 1);
    for (PRECORDCORE record : records) {
        const BOOL kept = filter(record, user);
        const LONG index = recordIndex(state, record);  // where it is now, after the function
        if (index >= 0 && static_cast<std::size_t>(index) < keep.size())
            keep[static_cast<std::size_t>(index)] = kept ? 1 : 0;
    }
    return keep;
}

void markFiltered(PRECORDCORE record, bool filtered)
{
    record->flRecordAttr =
        filtered ? record->flRecordAttr | CRA_FILTERED : record->flRecordAttr & ~CRA_FILTERED;
}

}  // namespace

void followFilter(ContainerState& state)
{
    if (!state.filtering)
        return;
    state.shown.clear();
    for (PRECORDCORE record : state.records)
        if (!(record->flRecordAttr & CRA_FILTERED))
            state.shown.push_back(record);
}

LONG shownRow(const ContainerState& state, PRECORDCORE record)
{
    const LONG index = recordIndex(state, record);
    if (index < 0 || !state.filtering)
        return index;
    // `shown` is in item order, so its records' indexes rise.
    auto at = std::lower_bound(state.shown.begin(), state.shown.end(), static_cast<ULONG>(index),
                               [](PRECORDCORE r, ULONG i) { return headerOf(r)->index < i; });
    return at != state.shown.end() && *at == record ? static_cast<LONG>(at - state.shown.begin()) : -1;
}

MRESULT Container_Filter(ContainerState& state, PFNCNRFILTER filter, PVOID user)
{
    const std::vector<PRECORDCORE> records = inMemoryOrder(state);
    const std::vector<unsigned char> keep = filter ? askFilter(state, records, filter, user)
                                                   : std::vector<unsigned char>(state.records.size(), 1);
    PRECORDCORE lostSelection = nullptr;
    {
        WindowLockGuard lock(windowLock());
        // Marked in memory order too; what is shown follows from the answers
        // by index, without reading the records again.
        for (PRECORDCORE record : records) {
            const LONG index = recordIndex(state, record);
            if (index >= 0 && static_cast<std::size_t>(index) < keep.size())
                markFiltered(record, !keep[static_cast<std::size_t>(index)]);
        }
        state.filtering = filter != nullptr;
        state.shown.clear();
        if (state.filtering) {
            for (std::size_t i = 0; i < state.records.size(); ++i)
                if (i >= keep.size() || keep[i])
                    state.shown.push_back(state.records[i]);
        } else {
            state.shown.shrink_to_fit();
        }
        ++state.layoutGeneration;
        if (state.selected && (state.selected->flRecordAttr & CRA_FILTERED))
            lostSelection = state.selected;
    }
    // A hidden record cannot stay selected: a command would act on what the
    // user does not see.
    if (lostSelection)
        Container_SetRecordEmphasis(state, lostSelection, false, CRA_SELECTED);
    controlChanged(state.hwnd, ChangeControl);
    return Container_QueryShownCount(state);
}

MRESULT Container_QueryShownCount(const ContainerState& state)
{
    return static_cast<MRESULT>(shownRecords(state).size());
}

}  // namespace pm
