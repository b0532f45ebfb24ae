// Dialog 600, the disk-type editor: the name-list editor with source and
// target drive spin buttons and no icons, and under the spin buttons what
// stands behind the two drives shown.
#include "resources/Brinekeg.h"
#include "resources/dialog_frame.h"
#include "resources/resource_script.h"

namespace {

// Builds the editor's template from one shared spin-button style, an item table and the exported
// resource that frames it. The list picks an entry, and the name field and two drive buttons show
// its values for editing. SPBS_READONLY means a drive can be spun to but not typed, so the choice
// is limited to the values loaded into the button at run time.
constexpr ULONG DRIVE = SPBS_MASTER | SPBS_READONLY | SPBS_JUSTCENTER | WS_TABSTOP | WS_VISIBLE;

// The name field and the remap box start disabled, so they take no input until dialog code enables
// them. LS_NOADJUSTPOS keeps the list at its full height of 40 instead of shrinking it to whole
// rows. The name field's x of 11 and width of 114 leave 2 units at each side for its margin,
// matching the list's 9 to 127. Cancel has no mnemonic because C already belongs to Change.
constexpr DialogItemResource items[] = {
    // class          text                           style                                                         x    y   cx   cy  id
    {WC_STATIC,      "Select a Disk Type to edit:", SS_TEXT | DT_CENTER | WS_VISIBLE,                              9, 137, 187,   8, -1},
    {WC_LISTBOX,     "",                            LS_NOADJUSTPOS | WS_TABSTOP | WS_VISIBLE,                      9,  93, 118,  40, DTYPE_LIST},
    {WC_STATIC,      "Source Drive:",               SS_TEXT | DT_LEFT | WS_VISIBLE,                              141, 123,  57,   8, -1},
    {WC_SPINBUTTON,  "",                            DRIVE,                                                       208, 121,  36,  12, DTYPE_SOURCE},
    {WC_STATIC,      "Target Drive:",               SS_TEXT | DT_LEFT | WS_VISIBLE,                              141, 103,  56,   8, -1},
    {WC_SPINBUTTON,  "",                            DRIVE,                                                       208, 101,  36,  12, DTYPE_TARGET},
    {WC_STATIC,      "",                            SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK | WS_VISIBLE,      9,  69, 236,  20, DTYPE_DRIVE_WORDS},
    {WC_ENTRYFIELD,  "",                            ES_MARGIN | ES_AUTOSCROLL | WS_GROUP | WS_TABSTOP | WS_DISABLED | WS_VISIBLE, 11, 57, 114, 8, DTYPE_NAME},
    {WC_BUTTON,      "Remap to UNKNOWN",            BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED | WS_VISIBLE,     139,  56, 104,  10, DTYPE_REMAP},
    {WC_BUTTON,      "~Add",                        BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,                      23,  29,  40,  14, DTYPE_ADD},
    {WC_BUTTON,      "~Delete",                     BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,                     103,  29,  40,  14, DTYPE_DELETE},
    {WC_BUTTON,      "~Change",                     BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,                     180,  29,  40,  14, DTYPE_CHANGE},
    {WC_BUTTON,      "~Ok",                         BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE,         23,   7,  40,  14, DID_OK},
    {WC_BUTTON,      "Cancel",                      BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,                     103,   7,  40,  14, DID_CANCEL},
    {WC_BUTTON,      "~Help",                       BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS | WS_TABSTOP | WS_VISIBLE, 180, 7, 40, 14, DTYPE_HELP},
};

}  // namespace

// The drive description's 20 units hold two text lines of 8, and the list begins only 4 units
// above it, so a third line means moving the upper rows and raising the height of 149.
constinit const DialogResource diskTypesDialog = {
    DLG_DISK_TYPES, "Disk Types", DIALOG_FRAME_STYLE, DIALOG_FRAME_FLAGS, 123, 10, 250, 149, items};
