#include "platform/pm/controls/spin_button.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/pm/controls/control_changed.h"
#include "platform/pm/controls/control_events.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

LONG longFrom(MPARAM mp)
{
    return static_cast<LONG>(LONGFROMMP(mp));
}

struct Range {
    LONG lowest;
    LONG highest;
};

Range rangeOf(const SpinButtonState& state)
{
    if (!state.array.empty())
        return {0, static_cast<LONG>(state.array.size()) - 1};
    return {state.lower, state.upper};
}

LONG clampTo(const SpinButtonState& state, std::int64_t value)
{
    const Range range = rangeOf(state);
    return static_cast<LONG>(std::clamp<std::int64_t>(value, range.lowest, range.highest));
}

std::string shownText(const SpinButtonState& state)
{
    if (!state.array.empty())
        return state.array[static_cast<std::size_t>(state.value)];
    return std::to_string(state.value);
}

// Changes the state under the lock and keeps the shown text in step; the
// back end hears of it, and the owner (SPBN_CHANGE) when the shown value moved.
template <typename Change>
MRESULT update(HWND hwnd, Change change)
{
    MRESULT result = FALSE;
    bool textChanged = false;
    {
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(hwnd);
        auto* state = controlState<SpinButtonState>(hwnd);
        if (!w || !state)
            return FALSE;
        result = change(*state);
        state->value = clampTo(*state, state->value);
        std::string text = shownText(*state);
        textChanged = text != w->text;
        w->text = std::move(text);
    }
    controlChanged(hwnd, ChangeControl | (textChanged ? ULONG{ChangeText} : 0u));
    if (textChanged)
        notifyOwner(hwnd, SPBN_CHANGE);
    return result;
}

MRESULT spin(HWND hwnd, std::int64_t steps)
{
    return update(hwnd, [steps](SpinButtonState& state) {
        state.value = clampTo(state, std::int64_t{state.value} + steps);
        return MRESULT{TRUE};
    });
}

MRESULT SpinButton_Create(HWND hwnd)
{
    {
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(hwnd);
        if (!w)
            return 1;
        w->control = std::make_unique<SpinButtonState>();
        w->text = shownText(static_cast<SpinButtonState&>(*w->control));
    }
    return 0;
}

// The field shows the value and takes no other text.
MRESULT SpinButton_SetWindowParams()
{
    return FALSE;
}

MRESULT SpinButton_SetLimits(HWND hwnd, LONG upper, LONG lower)
{
    if (upper < lower)
        return FALSE;
    return update(hwnd, [=](SpinButtonState& state) {
        state.array.clear();
        state.upper = upper;
        state.lower = lower;
        return MRESULT{TRUE};
    });
}

// The texts are copied; the value becomes the first of them. No texts: the
// value is a number again.
MRESULT SpinButton_SetArray(HWND hwnd, const PCSZ* texts, ULONG count)
{
    std::vector<std::string> copied;
    for (ULONG i = 0; texts && i < count; ++i)
        copied.emplace_back(texts[i] ? texts[i] : "");
    return update(hwnd, [&](SpinButtonState& state) {
        state.array = std::move(copied);
        state.value = 0;
        return MRESULT{TRUE};
    });
}

// A value outside the limits is clamped to the nearer one; the answer says
// whether it was within them.
MRESULT SpinButton_SetCurrentValue(HWND hwnd, LONG value)
{
    return update(hwnd, [value](SpinButtonState& state) {
        state.value = clampTo(state, value);
        return MRESULT{state.value == value ? TRUE : FALSE};
    });
}

// mp1 the buffer, mp2 (size, SPBQ_*). Size 0: the value (number or index) as a
// LONG; otherwise the shown text, cut to the size. The field never holds
// anything but the value, so the SPBQ_* choices all read the same.
MRESULT SpinButton_QueryValue(HWND hwnd, void* buffer, USHORT size)
{
    if (!buffer)
        return FALSE;
    WindowLockGuard lock(windowLock());
    const Window* w = findWindow(hwnd);
    auto* state = controlState<SpinButtonState>(hwnd);
    if (!w || !state)
        return FALSE;
    if (size == 0) {
        const LONG value = state->value;
        std::memcpy(buffer, &value, sizeof value);
        return TRUE;
    }
    const std::size_t n = std::min<std::size_t>(w->text.size(), size - 1u);
    std::memcpy(buffer, w->text.data(), n);
    static_cast<char*>(buffer)[n] = '\0';
    return TRUE;
}

MRESULT SpinButton_QueryLimits(HWND hwnd, LONG* upper, LONG* lower)
{
    WindowLockGuard lock(windowLock());
    auto* state = controlState<SpinButtonState>(hwnd);
    if (!state)
        return FALSE;
    const Range range = rangeOf(*state);
    if (upper)
        *upper = range.highest;
    if (lower)
        *lower = range.lowest;
    return TRUE;
}

// Steps of the program's SPBM_SPINUP / SPBM_SPINDOWN; a count of 0 is one step.
MRESULT SpinButton_Spin(HWND hwnd, ULONG count, bool up)
{
    const std::int64_t steps = std::max<ULONG>(count, 1);
    return spin(hwnd, up ? steps : -steps);
}

// An arrow pressed by the user, with the pointer or a cursor key: the owner
// hears which, then the change.
MRESULT SpinButton_UserArrow(HWND hwnd, bool up)
{
    if (!enabledForUser(hwnd))
        return FALSE;
    notifyOwner(hwnd, up ? SPBN_UPARROW : SPBN_DOWNARROW);
    return spin(hwnd, up ? 1 : -1);
}

bool SpinButton_Char(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const USHORT flags = SHORT1FROMMP(mp1);
    const USHORT key = SHORT2FROMMP(mp2);
    if (!(flags & KC_VIRTUALKEY) || !plainKeyDown(flags) || (key != VK_UP && key != VK_DOWN))
        return false;
    SpinButton_UserArrow(hwnd, key == VK_UP);
    return true;
}

}  // namespace

SpinRoom spinRoomOf(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    auto* state = controlState<SpinButtonState>(hwnd);
    if (!state)
        return {};
    const Range range = rangeOf(*state);
    return {state->value<range.highest, state->value> range.lowest};
}

SpinReading spinReadingOf(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    auto* state = controlState<SpinButtonState>(hwnd);
    if (!state || !state->array.empty())
        return {};
    const Range range = rangeOf(*state);
    return {true, state->value, range.lowest, range.highest};
}

MRESULT SpinButtonWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        return SpinButton_Create(hwnd);
    case WM_SETWINDOWPARAMS:
        return SpinButton_SetWindowParams();
    case SPBM_SETLIMITS:
        return SpinButton_SetLimits(hwnd, longFrom(mp1), longFrom(mp2));
    case SPBM_SETARRAY:
        return SpinButton_SetArray(hwnd, static_cast<const PCSZ*>(PVOIDFROMMP(mp1)), LONGFROMMP(mp2));
    case SPBM_SETCURRENTVALUE:
        return SpinButton_SetCurrentValue(hwnd, longFrom(mp1));
    case SPBM_QUERYVALUE:
        return SpinButton_QueryValue(hwnd, PVOIDFROMMP(mp1), SHORT1FROMMP(mp2));
    case SPBM_QUERYLIMITS:
        return SpinButton_QueryLimits(hwnd, static_cast<LONG*>(PVOIDFROMMP(mp1)),
                                      static_cast<LONG*>(PVOIDFROMMP(mp2)));
    case SPBM_SPINUP:
        return SpinButton_Spin(hwnd, LONGFROMMP(mp1), true);
    case SPBM_SPINDOWN:
        return SpinButton_Spin(hwnd, LONGFROMMP(mp1), false);
    case PMM_USERSPIN:
        return SpinButton_UserArrow(hwnd, LONGFROMMP(mp1) != 0);
    case WM_CHAR:
        if (SpinButton_Char(hwnd, mp1, mp2))
            return TRUE;
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
