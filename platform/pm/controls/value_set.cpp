/*
 * Runs a grid of cells with at most one selected, keeping it in a ValueSetState attached to the
 * Window record. ValueSetWndProc takes each message, unpacks the row and column where it carries
 * them, and passes them to a handler. Program calls, clicks and cursor keys all change the
 * selection through select, so they share one range check, one change notice and one VN_SELECT.
 * The state is read and written under windowLock(), and the owner is told after select has
 * released it. Keys the grid does not use go on to WinDefWindowProc, which passes them up to the
 * owner.
 */
#include "platform/pm/controls/value_set.h"

#include <algorithm>
#include <memory>

#include "platform/pm/controls/control_changed.h"
#include "platform/pm/controls/control_events.h"
#include "platform/pm/styles.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

struct Cell {
    USHORT row;
    USHORT column;
};

// The row is the first short and the column the second, just as sent. Nothing is checked here, so
// contains must accept the cell before it is used as an index.
Cell cellFrom(MPARAM mp)
{
    return {SHORT1FROMMP(mp), SHORT2FROMMP(mp)};
}

bool contains(const ValueSetState& state, Cell cell)
{
    return cell.row >= 1 && cell.row <= state.rows && cell.column >= 1 && cell.column <= state.columns;
}

// Valid only for a cell that contains accepts; row 0 would give a slot outside items. With 3
// columns, cell (2, 3) is slot (2 - 1) * 3 + (3 - 1) = 5.
std::size_t slotOf(const ValueSetState& state, Cell cell)
{
    return static_cast<std::size_t>(cell.row - 1) * state.columns + (cell.column - 1);
}

// VN_SELECT and VN_ENTER carry the item's row and column.
void tellOwner(HWND hwnd, USHORT code, Cell cell)
{
    notifyOwner(hwnd, code, MPFROM2SHORT(cell.row, cell.column));
}

Cell selectedOf(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    auto* state = controlState<ValueSetState>(hwnd);
    return state ? Cell{state->selectedRow, state->selectedColumn} : Cell{0, 0};
}

// Selecting the selected item again changes nothing and tells nobody.
bool select(HWND hwnd, Cell cell)
{
    {
        WindowLockGuard lock(windowLock());
        auto* state = controlState<ValueSetState>(hwnd);
        if (!state || !contains(*state, cell))
            return false;
        // This counts as success: ValueSet_UserItem needs it so that a double click on the item
        // already selected still sends VN_ENTER.
        if (state->selectedRow == cell.row && state->selectedColumn == cell.column)
            return true;
        state->selectedRow = cell.row;
        state->selectedColumn = cell.column;
    }
    controlChanged(hwnd, ChangeControl);
    tellOwner(hwnd, VN_SELECT, cell);
    return true;
}

MRESULT ValueSet_Create(HWND hwnd, const VSCDATA* data)
{
    auto state = std::make_unique<ValueSetState>();
    // Missing or too short data leaves the default grid of 1 by 1, and a count of 0 is raised to
    // 1, so cell (1, 1) exists in every grid.
    if (data && data->cbSize >= sizeof(VSCDATA)) {
        state->rows = std::max<USHORT>(data->usRowCount, 1);
        state->columns = std::max<USHORT>(data->usColumnCount, 1);
    }
    // Sized once the counts are final, because slotOf relies on items holding rows * columns
    // values.
    state->items.assign(static_cast<std::size_t>(state->rows) * state->columns, 0);
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w)
        return 1;
    w->control = std::move(state);
    return 0;
}

MRESULT ValueSet_SetItem(HWND hwnd, Cell cell, ULONG value)
{
    {
        WindowLockGuard lock(windowLock());
        auto* state = controlState<ValueSetState>(hwnd);
        if (!state || !contains(*state, cell))
            return FALSE;
        state->items[slotOf(*state, cell)] = value;
    }
    controlChanged(hwnd, ChangeControl);
    return TRUE;
}

MRESULT ValueSet_QueryItem(HWND hwnd, Cell cell)
{
    WindowLockGuard lock(windowLock());
    auto* state = controlState<ValueSetState>(hwnd);
    // A result of 0 means either a cell outside the grid or a stored 0.
    return state && contains(*state, cell) ? MRFROMLONG(state->items[slotOf(*state, cell)]) : 0;
}

MRESULT ValueSet_SelectItem(HWND hwnd, Cell cell)
{
    return select(hwnd, cell) ? TRUE : FALSE;
}

MRESULT ValueSet_QuerySelectedItem(HWND hwnd)
{
    const Cell cell = selectedOf(hwnd);
    return MRFROM2SHORT(cell.row, cell.column);
}

// A click selects the item; a double click also tells the owner VN_ENTER.
MRESULT ValueSet_UserItem(HWND hwnd, Cell cell, bool doubleClick)
{
    if (!enabledForUser(hwnd) || !select(hwnd, cell))
        return FALSE;
    if (doubleClick)
        tellOwner(hwnd, VN_ENTER, cell);
    return TRUE;
}

bool isCursorKey(USHORT key)
{
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

// The cursor keys move the selection within the grid, without wrapping; with
// none selected yet, the first of them selects the first item. Enter tells
// the owner and goes on to it (a dialog's default button).
bool ValueSet_Char(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const USHORT flags = SHORT1FROMMP(mp1);
    if (!(flags & KC_VIRTUALKEY) || !plainKeyDown(flags) || !enabledForUser(hwnd))
        return false;
    const USHORT key = SHORT2FROMMP(mp2);
    Cell cell = selectedOf(hwnd);
    USHORT rows = 1;
    USHORT columns = 1;
    {
        WindowLockGuard lock(windowLock());
        if (auto* state = controlState<ValueSetState>(hwnd)) {
            rows = state->rows;
            columns = state->columns;
        }
    }
    const bool noneSelected = cell.row == 0;
    if (noneSelected && isCursorKey(key)) {
        select(hwnd, {1, 1});
        return true;
    }
    // Steps are clamped at the edges. In column 3 of 3, right gives min(4, 3) = 3; select then
    // finds nothing changed, but the key still counts as used and does not travel up to the
    // dialog, where it would move the focus.
    switch (key) {
    case VK_LEFT:
        cell.column = std::max<USHORT>(cell.column - 1, 1);
        break;
    case VK_RIGHT:
        cell.column = std::min<USHORT>(cell.column + 1, columns);
        break;
    case VK_UP:
        cell.row = std::max<USHORT>(cell.row - 1, 1);
        break;
    case VK_DOWN:
        cell.row = std::min<USHORT>(cell.row + 1, rows);
        break;
    case VK_ENTER:
    case VK_NEWLINE:
        if (!noneSelected)
            tellOwner(hwnd, VN_ENTER, cell);
        return false;
    default:
        return false;
    }
    // The lock was released since the grid was read, so select looks the state up and checks the
    // cell again.
    select(hwnd, cell);
    return true;
}

}  // namespace

MRESULT ValueSetWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        return ValueSet_Create(hwnd, static_cast<const VSCDATA*>(PVOIDFROMMP(mp1)));
    case VM_SETITEM:
        return ValueSet_SetItem(hwnd, cellFrom(mp1), LONGFROMMP(mp2));
    case VM_QUERYITEM:
        return ValueSet_QueryItem(hwnd, cellFrom(mp1));
    case VM_SELECTITEM:
        return ValueSet_SelectItem(hwnd, cellFrom(mp1));
    case VM_QUERYSELECTEDITEM:
        return ValueSet_QuerySelectedItem(hwnd);
    case PMM_USERITEM:
        return ValueSet_UserItem(hwnd, cellFrom(mp1), SHORT1FROMMP(mp2) != 0);
    case WM_CHAR:
        if (ValueSet_Char(hwnd, mp1, mp2))
            return TRUE;
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
