// Columns of the details view: FIELDINFOs allocated by the container, owned
// by it once inserted, and the record data they point at.
#include <algorithm>
#include <cstring>

#include "platform/pm/controls/container_state.h"
#include "platform/pm/controls/control_changed.h"

namespace pm {

namespace {

// Hands out FIELDINFOs, moves them into the details view, frees those not in it, and reads a
// column's value out of a record. An allocated column starts in looseColumns and insertion moves
// it to columns; only loose ones can be freed. Changes to the inserted list are made under the
// window lock, and controlChanged is called once it is released.
bool contains(const std::vector<PFIELDINFO>& list, PFIELDINFO column)
{
    return std::find(list.begin(), list.end(), column) != list.end();
}

void relinkColumns(std::vector<PFIELDINFO>& columns)
{
    // Rebuilds every link from the list order: X inserted after A in A, B gives A to X to B, and
    // the last column ends in null.
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i]->pNextFieldInfo = i + 1 < columns.size() ? columns[i + 1] : nullptr;
}

}  // namespace

// The record holds a pointer to the string, offStruct bytes from its start, not the characters
// themselves. The result is null for a column without CFA_STRING, and also when the stored pointer
// is null.
PCSZ columnText(PRECORDCORE record, const FIELDINFO& column)
{
    if (!(column.flData & CFA_STRING))
        return nullptr;
    PCSZ text;
    // Copied bytewise, so the offset need not be aligned for a pointer.
    std::memcpy(&text, reinterpret_cast<const BYTE*>(record) + column.offStruct, sizeof text);
    return text;
}

// When the column lacks CFA_ULONG this returns false and leaves *number untouched.
bool columnNumber(PRECORDCORE record, const FIELDINFO& column, ULONG* number)
{
    if (!(column.flData & CFA_ULONG))
        return false;
    std::memcpy(number, reinterpret_cast<const BYTE*>(record) + column.offStruct, sizeof *number);
    return true;
}

MRESULT Container_AllocDetailFieldInfo(ContainerState& state, ULONG count)
{
    if (count == 0)
        return 0;
    PFIELDINFO first = nullptr;
    PFIELDINFO previous = nullptr;
    for (ULONG i = 0; i < count; ++i) {
        auto* column = new FIELDINFO{};
        column->cb = sizeof(FIELDINFO);
        // Recorded as loose at once, so the state's destructor frees it if it is never inserted or
        // freed.
        state.looseColumns.push_back(column);
        (previous ? previous->pNextFieldInfo : first) = column;
        previous = column;
    }
    return MRFROMP(first);
}

MRESULT Container_InsertDetailFieldInfo(ContainerState& state, PFIELDINFO first,
                                        const FIELDINFOINSERT* insert)
{
    if (!first || !insert || insert->cFieldInfoInsert == 0)
        return 0;
    std::vector<PFIELDINFO> batch;
    PFIELDINFO column = first;
    // The step to the next column runs only after the body has found this one to be non-null and
    // loose. Nothing is changed until the whole chain has passed, so a refused batch leaves both
    // lists as they were.
    for (ULONG i = 0; i < insert->cFieldInfoInsert; ++i, column = column->pNextFieldInfo) {
        // The check against batch stops a chain that leads back to a column already taken.
        if (!column || !contains(state.looseColumns, column) || contains(batch, column))
            return 0;
        batch.push_back(column);
    }

    std::size_t at;
    if (insert->pFieldInfoOrder == PmCmaFieldPosition(CMA_FIRST)) {
        at = 0;
    } else if (insert->pFieldInfoOrder == PmCmaFieldPosition(CMA_END)) {
        at = state.columns.size();
    } else {
        auto after = std::find(state.columns.begin(), state.columns.end(), insert->pFieldInfoOrder);
        if (after == state.columns.end())
            return 0;
        // One past the named column: after B in A, B, C gives 2, just before C.
        at = static_cast<std::size_t>(after - state.columns.begin()) + 1;
    }
    {
        WindowLockGuard lock(windowLock());
        for (PFIELDINFO added : batch)
            state.looseColumns.erase(std::find(state.looseColumns.begin(), state.looseColumns.end(), added));
        state.columns.insert(state.columns.begin() + static_cast<std::ptrdiff_t>(at), batch.begin(),
                             batch.end());
        relinkColumns(state.columns);
        ++state.layoutGeneration;
    }
    controlChanged(state.hwnd, ChangeControl);
    // The count of all columns now in the view, not of those just added; 0 means refused.
    return static_cast<MRESULT>(state.columns.size());
}

MRESULT Container_FreeDetailFieldInfo(ContainerState& state, PFIELDINFO* columns, ULONG count)
{
    if (!columns || count == 0)
        return FALSE;
    // Every pointer is checked before the first delete, so one bad entry means nothing is freed.
    for (ULONG i = 0; i < count; ++i)
        if (!contains(state.looseColumns, columns[i]))
            return FALSE;  // in the view, or not ours
    for (ULONG i = 0; i < count; ++i) {
        auto it = std::find(state.looseColumns.begin(), state.looseColumns.end(), columns[i]);
        if (it == state.looseColumns.end())
            continue;  // named twice
        delete *it;
        state.looseColumns.erase(it);
    }
    return TRUE;
}

}  // namespace pm
