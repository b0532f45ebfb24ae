// The entry field (WC_ENTRYFIELD): one line of code page 437 text, edited
// with the keyboard. The text lives in the Window record; this state holds
// the limit, the cursor and the selection.
#pragma once

#include <cstddef>
#include <string>

#include "platform/pm/window_record.h"

namespace pm {

struct EntryFieldState : ControlState {
    std::size_t textLimit = 32;  // most characters the text may hold (EM_SETTEXTLIMIT)
    std::size_t cursor = 0;      // insertion point, 0 to the text's length
    std::size_t anchor = 0;      // the selection's other end; equal to cursor when nothing is selected
    bool changed = false;        // the text changed since EM_QUERYCHANGED last asked
};

MRESULT EntryFieldWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// What a drawing back end calls when the user pastes `text` (code page 437):
// the text waits in the field's paste box and PMM_USERPASTE is posted; the
// field takes what fits when it handles the message. Any thread.
void postEntryFieldPaste(HWND field, std::string text);

}  // namespace pm
