// Dialog 1500, "Plunderkit": the copy set-up. Every static is a group of its
// own, so the tab order runs spin button, Pirate, Cancel, Help.
#include "platform/pm/presparams.h"
#include "resources/Brinekeg.h"
#include "resources/dialog_frame.h"
#include "resources/resource_script.h"

namespace {

// For the values filled in at run time, to set them apart from their captions, which keep the
// default colour.
constexpr PresParamResource blackText[] = {{PP_FOREGROUNDCOLOR, nullptr, 0x000000}};
// Each entry uses one of its last two fields: a colour leaves the string null, a font leaves the
// number 0. Colours are written 0xRRGGBB.
constexpr PresParamResource totalLook[] = {
    {PP_FOREGROUNDCOLOR, nullptr, 0x800000},  // dark red: 128, 0, 0
    {PP_BACKGROUNDCOLOR, nullptr, 0xFFFFFF},
    {PP_FONTNAMESIZE, "14.Helv", 0},
};

// WS_GROUP closes the group before it, so the arrow keys cannot move from one part of the dialog
// into another.
constexpr ULONG LABEL = SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE;
constexpr ULONG HEADING = SS_TEXT | DT_CENTER | WS_GROUP | WS_VISIBLE;

// Positions are in dialog units from the bottom left, so a larger y is higher up: Name is at 92,
// the buttons at 6. Items with id -1 are fixed text that no code can address singly. SPBS_MASTER
// without a partner gives the spin button its own field, and SPBS_NUMERICONLY limits typing to
// digits. The push buttons have no WS_GROUP, so they form one group with SETUP_TOTAL before them.
// BS_HELP sends WM_HELP instead of WM_COMMAND, and BS_NOPOINTERFOCUS leaves the focus where it was
// when Help is clicked.
constexpr DialogItemResource items[] = {
    // class          text                    style                                                          x   y   cx   cy  id             presentation
    {WC_STATIC,      "Name:",                LABEL,                                                         16, 92,  25,   8, -1},
    {WC_STATIC,      "",                     LABEL,                                                         50, 92, 157,   8, SETUP_NAME,    blackText},
    {WC_STATIC,      "Version:",             LABEL,                                                          7, 78,  34,   8, -1},
    {WC_STATIC,      "",                     LABEL,                                                         50, 78, 157,   8, SETUP_VERSION, blackText},
    {WC_STATIC,      "Media:",               LABEL,                                                         15, 64,  26,   8, -1},
    {WC_STATIC,      "",                     LABEL,                                                         50, 64,  79,   8, SETUP_MEDIA,   blackText},
    {WC_STATIC,      "# per copy:",          LABEL,                                                        135, 64,  48,   8, -1},
    {WC_STATIC,      "",                     LABEL,                                                        188, 64,  21,   8, SETUP_PERCOPY, blackText},
    {WC_STATIC,      "Number of copies",     HEADING,                                                        5, 42,  94,   8, -1},
    {WC_SPINBUTTON,  "",                     SPBS_MASTER | SPBS_NUMERICONLY | WS_TABSTOP | WS_VISIBLE,      34, 27,  33,  12, SETUP_COPIES},
    {WC_STATIC,      "Total disks required", HEADING,                                                      109, 42, 100,   8, -1},
    {WC_STATIC,      "",                     SS_TEXT | DT_CENTER | DT_VCENTER | WS_GROUP | WS_VISIBLE,     141, 28,  27,  11, SETUP_TOTAL,   totalLook},
    {WC_BUTTON,      "~Pirate",              BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE,          14,  6,  40,  14, DID_OK},
    {WC_BUTTON,      "~Cancel",              BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,                       90,  6,  40,  14, DID_CANCEL},
    {WC_BUTTON,      "~Help",                BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS | WS_TABSTOP | WS_VISIBLE, 166, 6, 40, 14, SETUP_HELP},
    {WC_STATIC,      "Cargo",                SS_GROUPBOX | WS_GROUP | WS_VISIBLE,                            4, 55, 211,  57, -1},
};

}  // namespace

// The height of 112 is exactly the top of the Cargo box, 55 + 57, so a taller box needs a taller
// dialog.
constinit const DialogResource copySetupDialog = {
    DLG_COPY_SETUP, "Plunderkit", DIALOG_FRAME_STYLE, DIALOG_FRAME_FLAGS, 74, 28, 216, 112, items};
