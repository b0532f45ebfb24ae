// The value set (WC_VALUESET): a grid of items, rows by columns as its
// creation data (VSCDATA) gives them, addressed by row and column counted
// from 1, with at most one selected item that the program, the cursor keys
// or the pointer choose. With VS_COLORINDEX each item is a colour index and is drawn
// as a patch of that colour; no other kind of item is built.
#pragma once

#include <vector>

#include "platform/pm/window_record.h"

namespace pm {

struct ValueSetState : ControlState {
    USHORT rows = 1;  // from the creation data
    USHORT columns = 1;
    std::vector<ULONG> items;  // row by row, rows × columns values (colour indices with VS_COLORINDEX)
    USHORT selectedRow = 0;    // the selected item; (0, 0) while none is, as at first
    USHORT selectedColumn = 0;
};

MRESULT ValueSetWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace pm
