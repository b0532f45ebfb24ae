// The spin button (WC_SPINBUTTON): a field that shows a number within limits,
// or one text of an array, and arrows that step through them. It never
// leaves its limits or array and never wraps round. The text shown is the
// Window record's text. The field cannot be typed into: every spin button
// here behaves as SPBS_READONLY, the only kind the program uses.
#pragma once

#include <string>
#include <vector>

#include "platform/pm/window_record.h"

namespace pm {

struct SpinButtonState : ControlState {
    LONG lower = 0;  // numeric limits (SPBM_SETLIMITS), unused while an array is set
    LONG upper = 0;
    std::vector<std::string> array;  // SPBM_SETARRAY's texts, copied; empty: the value is a number
    LONG value = 0;                  // the number, or the index of the text shown
};

MRESULT SpinButtonWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Whether the value can still go up and down, for drawing the arrows.
struct SpinRoom {
    bool up = false;
    bool down = false;
};
SpinRoom spinRoomOf(HWND hwnd);

// What a screen reader is told: the number shown and its limits, or, for a
// spin button of texts, that it shows a text.
struct SpinReading {
    bool numeric = false;
    LONG value = 0;
    LONG lower = 0;
    LONG upper = 0;
};
SpinReading spinReadingOf(HWND hwnd);

}  // namespace pm
