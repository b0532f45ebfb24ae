// Filtering: a program's function decides which records are shown; the
// others keep their place in item order with CRA_FILTERED and are neither
// drawn nor selectable.
#include <algorithm>

#include "platform/pm/controls/container_state.h"
#include "platform/pm/controls/control_changed.h"

namespace pm {

namespace {

// The program's answers, asked where the window lock is not held: the
// function is program code and may send messages of its own.
std::vector<unsigned char> askFilter(const std::vector<PRECORDCORE>& records, PFNCNRFILTER filter, PVOID user)
{
    expectWindowLockFree("a container's filter function");
    std::vector<unsigned char> keep(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        keep[i] = filter(records[i], user) ? 1 : 0;
    return keep;
}

void markFiltered(PRECORDCORE record, bool filtered)
{
    record->flRecordAttr = filtered ? record->flRecordAttr | CRA_FILTERED : record->flRecordAttr & ~CRA_FILTERED;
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
    const std::vector<PRECORDCORE> records = state.records;  // the function may change the list
    const std::vector<unsigned char> keep =
        filter ? askFilter(records, filter, user) : std::vector<unsigned char>(records.size(), 1);
    PRECORDCORE lostSelection = nullptr;
    {
        WindowLockGuard lock(windowLock());
        for (std::size_t i = 0; i < records.size(); ++i)
            if (recordIndex(state, records[i]) >= 0)
                markFiltered(records[i], !keep[i]);
        state.filtering = filter != nullptr;
        if (state.filtering) {
            followFilter(state);
        } else {
            state.shown.clear();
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
