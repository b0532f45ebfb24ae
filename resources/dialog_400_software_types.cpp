// Dialog 400, the software-type editor: the name-list editor with the floppy
// disk icons.
#include "resources/Brinekeg.h"
#include "resources/dialog_frame.h"
#include "resources/resource_script.h"

namespace {

// The name field and the remap box start disabled, so the dialog's code has to enable them before
// they can be used, and Tab skips them until then. LS_NOADJUSTPOS keeps the list at exactly 53
// units instead of shrinking it to whole lines; at 8 units a line, six fit and the seventh is cut
// off. Cancel has no tilde because C already belongs to Change. WS_GROUP on Add puts all six push
// buttons in one arrow-key group. Ok is the default button, so Enter in the name field closes the
// dialog rather than adding.
constexpr DialogItemResource items[] = {
    // class          text                         style                                                          x    y   cx   cy  id
    {WC_STATIC,      "#401",                      SS_ICON | WS_GROUP | WS_VISIBLE,                                4, 122,  21,  16, STYPE_ICON_LEFT},
    {WC_STATIC,      "#402",                      SS_ICON | WS_VISIBLE,                                         215, 122,  21,  16, STYPE_ICON_RIGHT},
    {WC_STATIC,      "Select software type",      SS_TEXT | DT_CENTER | WS_VISIBLE,                              33, 130, 174,   8, -1},
    {WC_LISTBOX,     "",                          LS_NOADJUSTPOS | WS_TABSTOP | WS_VISIBLE,                      33,  72, 173,  53, STYPE_LIST},
    {WC_ENTRYFIELD,  "",                          ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP | WS_DISABLED | WS_VISIBLE, 34, 58, 170, 8, STYPE_NAME},
    {WC_BUTTON,      "Remap old type to UNKNOWN", BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED | WS_VISIBLE,        30,  42, 177,  10, STYPE_REMAP},
    {WC_BUTTON,      "~Add",                      BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE,            37,  23,  40,  14, STYPE_ADD},
    {WC_BUTTON,      "~Delete",                   BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,                      102,  23,  40,  14, STYPE_DELETE},
    {WC_BUTTON,      "~Change",                   BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,                      163,  23,  40,  14, STYPE_CHANGE},
    {WC_BUTTON,      "~Ok",                       BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE,          37,   4,  40,  14, DID_OK},
    {WC_BUTTON,      "Cancel",                    BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,                      102,   4,  40,  14, DID_CANCEL},
    {WC_BUTTON,      "~Help",                     BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS | WS_TABSTOP | WS_VISIBLE, 163, 4, 40, 14, STYPE_HELP},
};

}  // namespace

// The icons reach y 122 + 16 = 138 of the 141 units.
constinit const DialogResource softwareTypesDialog = {
    DLG_SOFTWARE_TYPES, "Software Type List", DIALOG_FRAME_STYLE, DIALOG_FRAME_FLAGS, 127, 8, 246, 141, items};
