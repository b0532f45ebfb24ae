// Dialog 1700, "Confirm abandon ship": a title bar but no system menu, and
// placed where its template says rather than centred.
#include "resources/Brinekeg.h"
#include "resources/dialog_frame.h"
#include "resources/resource_script.h"

namespace {

constexpr DialogItemResource items[] = {
    // class      text                                                                   style                                                  x   y   cx   cy  id
    {WC_BUTTON,  "Abandon Ship",                                                        BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 10,  8, 104,  14, DID_OK},
    {WC_BUTTON,  "Keep on sailing!",                                                    BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,             127,  8, 104,  14, DID_CANCEL},
    {WC_STATIC,  "Are you sure you really want to cancel this noble piracy operation?", SS_TEXT | DT_WORDBREAK | WS_VISIBLE,                   5, 34, 226,  31, -1},
};

}  // namespace

constinit const DialogResource confirmAbandonDialog = {
    DLG_CONFIRM_ABANDON, "Confirm abandon ship", FS_DLGBORDER, FCF_TITLEBAR, 42, -70, 238, 69, items};
