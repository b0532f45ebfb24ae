// Dialog 900, the blank-disk stock.
#include "resources/Brinekeg.h"
#include "resources/dialog_frame.h"
#include "resources/resource_script.h"

namespace {

// Describes a small dialog with a list, a read-only spin button and three push buttons, tied to
// its frame by the template at the end. The list lacks LS_NOADJUSTPOS, so the system may shrink it
// to show whole lines, and its 40 units are an upper limit. The spin button opens a group that
// runs on through the push buttons.
constexpr DialogItemResource items[] = {
    // class          text                         style                                                          x   y   cx   cy  id
    {WC_STATIC,      "Select Disk Type to edit:", SS_TEXT | DT_CENTER | DT_VCENTER | WS_GROUP | WS_VISIBLE,       7, 77, 170,  13, -1},
    {WC_LISTBOX,     "",                          WS_TABSTOP | WS_VISIBLE,                                       12, 34, 113,  40, BLANKS_LIST},
    {WC_SPINBUTTON,  "",                          SPBS_MASTER | SPBS_READONLY | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 135, 50, 39, 12, BLANKS_COUNT},
    {WC_BUTTON,      "~Ok",                       BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE,          14,  8,  40,  14, DID_OK},
    {WC_BUTTON,      "~Cancel",                   BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,                       70,  8,  40,  14, DID_CANCEL},
    {WC_BUTTON,      "~Help",                     BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS | WS_TABSTOP | WS_VISIBLE, 128, 8, 40, 14, BLANKS_HELP},
};

}  // namespace

// The heading's top edge is 77 + 13 = 90, which leaves 4 units below the height of 94.
constinit const DialogResource blanksDialog = {
    DLG_BLANKS, "Blank Disk Update", DIALOG_FRAME_STYLE, DIALOG_FRAME_FLAGS, 148, 70, 183, 94, items};
