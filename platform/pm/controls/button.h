// The button control (WC_BUTTON): push buttons, check boxes and radio
// buttons. Text, style (BS_DEFAULT among it) and enabled state live in the
// Window record; this state holds the rest.
#pragma once

#include "platform/pm/window_record.h"

namespace pm {

struct ButtonState : ControlState {
    USHORT check = 0;      // check boxes and radio buttons: 1 checked, 0 not
    bool hilited = false;  // drawn pressed in (BM_SETHILITE)
};

MRESULT ButtonWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// True for BS_RADIOBUTTON and BS_AUTORADIOBUTTON buttons.
bool isRadioButton(HWND hwnd);
// True for BS_PUSHBUTTON buttons.
bool isPushButton(HWND hwnd);

}  // namespace pm
