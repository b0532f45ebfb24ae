// Dialog 500, the piracy-class editor: the name-list editor with the ship
// icons. The check box says "type" here too.
#include "resources/Brinekeg.h"
#include "resources/dialog_frame.h"
#include "resources/resource_script.h"

namespace {

// Describes a dialog as constant data, one row per control, which the template at the end joins to
// an id, title, frame and size. Row order is also the Tab order, and y counts upward from the
// bottom edge, so the buttons at y 4 form the lowest row. The name field and check box start
// disabled and take no input until they are enabled. "#501" and "#502" name icon resources and are
// not captions. Clicking Help leaves the focus where it was, so help can still be chosen by the
// focused control.
constexpr DialogItemResource items[] = {
    // class          text                         style                                                          x    y   cx   cy  id
    {WC_STATIC,      "#501",                      SS_ICON | WS_GROUP | WS_VISIBLE,                                4, 122,  21,  16, PCLASS_ICON_LEFT},
    {WC_STATIC,      "#502",                      SS_ICON | WS_VISIBLE,                                         215, 122,  21,  16, PCLASS_ICON_RIGHT},
    {WC_STATIC,      "Select Piracy Class",       SS_TEXT | DT_CENTER | WS_VISIBLE,                              33, 130, 174,   8, -1},
    {WC_LISTBOX,     "",                          LS_NOADJUSTPOS | WS_TABSTOP | WS_VISIBLE,                      33,  72, 173,  53, PCLASS_LIST},
    {WC_ENTRYFIELD,  "",                          ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP | WS_DISABLED | WS_VISIBLE, 34, 58, 170, 8, PCLASS_NAME},
    {WC_BUTTON,      "Remap old type to UNKNOWN", BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED | WS_VISIBLE,        30,  42, 177,  10, PCLASS_REMAP},
    {WC_BUTTON,      "~Add",                      BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE,            37,  23,  40,  14, PCLASS_ADD},
    {WC_BUTTON,      "~Delete",                   BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,                      102,  23,  40,  14, PCLASS_DELETE},
    {WC_BUTTON,      "~Change",                   BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,                      163,  23,  40,  14, PCLASS_CHANGE},
    {WC_BUTTON,      "~Ok",                       BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE,          37,   4,  40,  14, DID_OK},
    {WC_BUTTON,      "Cancel",                    BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,                      102,   4,  40,  14, DID_CANCEL},
    {WC_BUTTON,      "~Help",                     BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS | WS_TABSTOP | WS_VISIBLE, 163, 4, 40, 14, PCLASS_HELP},
};

}  // namespace

// The extern declaration in resource_script.h gives this const object external linkage; without
// that include it would be local to this file and the module could not link to it.
constinit const DialogResource piracyClassesDialog = {
    DLG_PIRACY_CLASSES, "Piracy Class List", DIALOG_FRAME_STYLE, DIALOG_FRAME_FLAGS, 126, 8, 246, 141, items};
