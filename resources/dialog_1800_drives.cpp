// Dialog 1800, the drives: which drive letters there are and what stands
// behind each. Template order is the tab order.
#include "resources/Brinekeg.h"
#include "resources/dialog_frame.h"
#include "resources/resource_script.h"

namespace {

// Lays out a two-column form: the letters and their description on the left, the chosen letter's
// settings and the detected drives on the right. Shared style constants feed the item table, and
// the exported resource adds the frame and size. Lists, path and description texts start empty and
// are reached through their ids at run time.
constexpr ULONG LABEL = SS_TEXT | DT_VCENTER | WS_VISIBLE;
// Leaves out WS_GROUP so that each row can add it to its first button only. The arrow keys then
// move within a row, such as Add Letter and Remove, and Tab goes on to the next.
constexpr ULONG BUTTON = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
// Wraps from the top down. A text line takes 8 dialog units, so the box 72 high holds nine lines;
// longer text is cut off.
constexpr ULONG WORDS = SS_TEXT | DT_WORDBREAK | DT_TOP | WS_VISIBLE;

// The combo box's height includes its dropped list: it spans y 172 to 238, with the closed field
// at the top beside "Kind" and the list opening over the rows below. The path field is inset by 2
// at each side because ES_MARGIN draws its frame outside the text area, which lines it up with the
// combo box at 188 to 312. The mnemonics A, R, B, F, V, S, U, T, O, C and H are all different, so
// a new button needs an unused letter.
constexpr DialogItemResource items[] = {
    // class          text                  style                                                    x    y    cx   cy  id
    {WC_STATIC,      "Drive letters",      LABEL | WS_GROUP,                                          8, 238, 132,   8, -1},
    {WC_LISTBOX,     "",                   WS_TABSTOP | WS_VISIBLE,                                   8, 120, 132, 116, DRIVES_LIST},
    {WC_BUTTON,      "~Add Letter",        BUTTON | WS_GROUP,                                         8, 102,  64,  14, DRIVES_ADD},
    {WC_BUTTON,      "~Remove",            BUTTON,                                                   76, 102,  64,  14, DRIVES_REMOVE},
    {WC_STATIC,      "Kind",               LABEL | WS_GROUP,                                        150, 227,  34,   8, -1},
    {WC_COMBOBOX,    "",                   CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE,              188, 172, 124,  66, DRIVES_KIND},
    {WC_STATIC,      "Path",               LABEL | WS_GROUP,                                        150, 210,  34,   8, -1},
    {WC_ENTRYFIELD,  "",                   ES_AUTOSCROLL | ES_MARGIN | WS_TABSTOP | WS_VISIBLE,     190, 210, 120,   8, DRIVES_PATH},
    {WC_BUTTON,      "~Browse...",         BUTTON | WS_GROUP,                                       188, 190,  60,  14, DRIVES_BROWSE},
    {WC_BUTTON,      "Open ~Folder",       BUTTON,                                                  252, 190,  60,  14, DRIVES_OPEN_FOLDER},
    {WC_BUTTON,      "~Verify",            BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | WS_VISIBLE,    150, 176,  46,  10, DRIVES_VERIFY},
    {WC_BUTTON,      "Re~scue",            BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | WS_VISIBLE,    198, 176,  50,  10, DRIVES_RESCUE},
    {WC_STATIC,      "Retries",            LABEL | WS_GROUP,                                        250, 177,  30,   8, -1},
    {WC_SPINBUTTON,  "",                   SPBS_MASTER | SPBS_NUMERICONLY | WS_TABSTOP | WS_VISIBLE, 282, 175, 30,  12, DRIVES_RETRIES},
    {WC_STATIC,      "Detected",           LABEL | WS_GROUP,                                        150, 162, 162,   8, -1},
    {WC_LISTBOX,     "",                   WS_TABSTOP | WS_VISIBLE,                                 150, 124, 162,  36, DRIVES_DETECTED},
    {WC_BUTTON,      "~Use",               BUTTON | WS_GROUP,                                       188, 106,  60,  14, DRIVES_USE},
    {WC_BUTTON,      "De~tect",            BUTTON,                                                  252, 106,  60,  14, DRIVES_DETECT},
    {WC_STATIC,      "",                   WORDS,                                                   150,  26, 162,  76, DRIVES_FOUND_NOTES},
    {WC_STATIC,      "",                   WORDS,                                                     8,  26, 132,  72, DRIVES_WORDS},
    {WC_BUTTON,      "~Ok",                BUTTON | BS_DEFAULT | WS_GROUP,                            8,   6,  50,  14, DID_OK},
    {WC_BUTTON,      "~Cancel",            BUTTON,                                                   66,   6,  50,  14, DID_CANCEL},
    {WC_BUTTON,      "~Help",              BUTTON | BS_HELP | BS_NOPOINTERFOCUS,                    262,   6,  50,  14, DRIVES_HELP},
};

}  // namespace

// The width of 320 leaves 8 units at both sides: the left column starts at 8 and the right one
// ends at 150 + 162 = 312.
constinit const DialogResource drivesDialog = {
    DLG_DRIVES, "Drives", DIALOG_FRAME_STYLE, DIALOG_FRAME_FLAGS, 40, 4, 320, 250, items};
