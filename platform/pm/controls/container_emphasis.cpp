// Emphasis: single selection set by the program or by the user (a click, the
// cursor keys), the CN_EMPHASIS notifications (the record that loses the
// selection is reported before the one that gains it) and CN_ENTER.
#include <algorithm>

#include "platform/pm/backend.h"
#include "platform/pm/controls/container_state.h"
#include "platform/pm/controls/control_changed.h"
#include "platform/pm/controls/control_events.h"
#include "platform/pm/presparams.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

// All bits set, to tell an error from 0, which means that no further record matches.
constexpr MRESULT kErrorRecord = ~MRESULT(0);

void notifyEmphasis(const ContainerState& state, PRECORDCORE record, ULONG changed)
{
    // Lives on this stack frame, so the pointer the owner receives is good only until this
    // function returns.
    NOTIFYRECORDEMPHASIS notify{state.hwnd, record, changed};
    notifyOwner(state.hwnd, CN_EMPHASIS, MPFROMP(&notify));
}

// `record` is nullptr when Enter is pressed with nothing selected.
void notifyEnter(const ContainerState& state, PRECORDCORE record, bool byKey)
{
    NOTIFYRECORDENTER notify{state.hwnd, byKey ? TRUE : FALSE, record};
    notifyOwner(state.hwnd, CN_ENTER, MPFROMP(&notify));
}

// Sets or clears the mask's bits on one record; returns the bits that changed.
ULONG applyEmphasis(ContainerState& state, PRECORDCORE record, bool on, ULONG mask)
{
    // The record's bits and state.selected change under one lock, so a reader that takes it never
    // finds them at odds.
    WindowLockGuard lock(windowLock());
    const ULONG before = record->flRecordAttr;
    record->flRecordAttr = on ? before | mask : before & ~mask;
    if (mask & CRA_SELECTED) {
        if (on)
            state.selected = record;
        else if (state.selected == record)
            state.selected = nullptr;
    }
    // XOR keeps just the bits that differ: setting mask 3 on a record that had 1 gives 3, and 1 ^
    // 3 = 2. A result of 0 means there is nothing to notify.
    return before ^ record->flRecordAttr;
}

// Rows a page key moves: what fits below the titles in the current font.
LONG rowsPerPage(const ContainerState& state)
{
    char font[64] = {};
    ULONG found = 0;
    // One byte less than the buffer is offered, so the zeroed array stays terminated whatever
    // length comes back.
    WinQueryPresParam(state.hwnd, PP_FONTNAMESIZE, 0, &found, sizeof font - 1, font, 0);
    LONG lineHeight = 16;
    if (haveBackend()) {
        FontInfo info = backend().fontInfo(font[0] ? font : PM_DEFAULT_FONT);
        // At least 1, because the height divides below.
        lineHeight = std::max<LONG>(info.maxAscender + info.maxDescender, 1);
    }
    SWP swp{};
    WinQueryWindowPos(state.hwnd, &swp);
    // A height of 200 with lines of 16 gives 12 - 2 = 10 rows. Very low containers still move by
    // one.
    return std::max<LONG>(swp.cy / lineHeight - 2, 1);
}

// The row of the shown records a key moves the selection to.
LONG keyTarget(const ContainerState& state, USHORT key)
{
    const LONG last = static_cast<LONG>(shownRecords(state).size()) - 1;
    const LONG current = state.selected ? shownRow(state, state.selected) : -1;
    switch (key) {
    case VK_HOME:
        return 0;
    case VK_END:
        return last;
    case VK_UP:
        return std::max<LONG>(current - 1, 0);
    case VK_DOWN:
        return current < 0 ? 0 : std::min(current + 1, last);
    case VK_PAGEUP:
        return std::max<LONG>(current - rowsPerPage(state), 0);
    case VK_PAGEDOWN:
        return std::min(std::max<LONG>(current, 0) + rowsPerPage(state), last);
    default:
        return current;
    }
}

}  // namespace

MRESULT Container_QueryRecordEmphasis(ContainerState& state, PRECORDCORE after, ULONG mask)
{
    LONG start = 0;
    if (after != PmCmaPosition(CMA_FIRST)) {
        LONG index = recordIndex(state, after);
        if (index < 0)
            return kErrorRecord;
        // The search starts behind `after`, so a caller that passes back each answer walks through
        // the records and ends at 0.
        start = index + 1;
    }
    // Only one record can be selected, so it is compared with the start instead of scanning all
    // records. Asking again after the selected record itself gives 0.
    if (mask == CRA_SELECTED) {
        PRECORDCORE selected = state.selected;
        return selected && recordIndex(state, selected) >= start ? MRFROMP(selected) : 0;
    }
    // A record matches only when it has every bit of the mask.
    for (std::size_t i = static_cast<std::size_t>(start); i < state.records.size(); ++i)
        if ((state.records[i]->flRecordAttr & mask) == mask)
            return MRFROMP(state.records[i]);
    return 0;
}

MRESULT Container_SetRecordEmphasis(ContainerState& state, PRECORDCORE record, bool on, ULONG mask)
{
    if (recordIndex(state, record) < 0)
        return FALSE;
    if (on && (mask & CRA_SELECTED) && (record->flRecordAttr & CRA_FILTERED))
        return FALSE;  // a hidden record cannot be selected
    bool changedAny = false;
    // One record at a time is selected: the old one hears of it first.
    if (on && (mask & CRA_SELECTED) && state.selected && state.selected != record) {
        PRECORDCORE previous = state.selected;
        if (ULONG changed = applyEmphasis(state, previous, false, CRA_SELECTED)) {
            changedAny = true;
            notifyEmphasis(state, previous, changed);
        }
        if (recordIndex(state, record) < 0) {  // the owner removed it meanwhile
            controlChanged(state.hwnd, ChangeControl);
            return FALSE;
        }
    }
    if (ULONG changed = applyEmphasis(state, record, on, mask)) {
        changedAny = true;
        notifyEmphasis(state, record, changed);
    }
    if (changedAny)
        controlChanged(state.hwnd, ChangeControl);
    return TRUE;
}

MRESULT Container_UserSelect(ContainerState& state, ULONG row)
{
    Container_ForgetTyped(state);
    const auto& shown = shownRecords(state);
    if (row >= shown.size())
        return 0;  // not on a record: the selection stays
    PRECORDCORE record = shown[row];
    if (record != state.selected)
        Container_SetRecordEmphasis(state, record, true, CRA_SELECTED);
    return 0;
}

MRESULT Container_UserOpen(ContainerState& state, ULONG row)
{
    const auto& shown = shownRecords(state);
    if (row >= shown.size())
        return 0;
    PRECORDCORE record = shown[row];
    if (record != state.selected)
        Container_SetRecordEmphasis(state, record, true, CRA_SELECTED);
    if (recordIndex(state, record) >= 0)
        notifyEnter(state, record, false);
    return 0;
}

MRESULT Container_Char(ContainerState& state, MPARAM mp1, MPARAM mp2)
{
    const USHORT flags = SHORT1FROMMP(mp1);
    const USHORT key = SHORT2FROMMP(mp2);
    if (Container_TypeAhead(state, mp1, mp2))
        return TRUE;
    if (!(flags & KC_VIRTUALKEY) || (flags & (KC_KEYUP | KC_ALT)))
        return WinDefWindowProc(state.hwnd, WM_CHAR, mp1, mp2);
    switch (key) {
    case VK_ENTER:
    case VK_NEWLINE:
        if (flags & KC_CTRL)
            break;
        notifyEnter(state, state.selected, true);
        return TRUE;
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PAGEUP:
    case VK_PAGEDOWN: {
        Container_ForgetTyped(state);  // Shift and the like leave it: they come with capitals
        if (shownRecords(state).empty())
            return TRUE;
        PRECORDCORE target = shownRecords(state)[static_cast<std::size_t>(keyTarget(state, key))];
        if (target != state.selected)
            Container_SetRecordEmphasis(state, target, true, CRA_SELECTED);
        return TRUE;
    }
    default:
        break;
    }
    return WinDefWindowProc(state.hwnd, WM_CHAR, mp1, mp2);
}

}  // namespace pm
