// Dialog 800, the colours dialog: two grids of the sixteen colour indices
// and a framed sample text.
#include "resources/Brinekeg.h"
#include "resources/dialog_frame.h"
#include "resources/resource_script.h"

namespace {

// Describes a dialog in which two colour grids of the same shape stand above a framed sample text.
// The grid data tells a value set its rows and columns at creation, its first field being its own
// size, and both grid rows point to this one constant. Shared styles keep the paired rows alike,
// and the template at the end gathers them all.
constexpr VSCDATA grid = {sizeof(VSCDATA), 2, 8};  // two rows of eight colours
// Four bytes of length and two 16-bit counts make 8; an 8-byte ULONG would change the layout and
// stop the build here.
static_assert(sizeof(VSCDATA) == 8);

constexpr ULONG GRID = VS_COLORINDEX | VS_BORDER | WS_GROUP | WS_TABSTOP | WS_VISIBLE;
constexpr ULONG LABEL = SS_TEXT | DT_CENTER | DT_VCENTER | WS_GROUP | WS_VISIBLE;

// The empty braces fill the presentation column so that &grid lands in the control-data column.
// The frame spans x 42 to 89 and y 5 to 38, and the sample, 45 to 87 and 8 to 35, lies inside it,
// so the two must move together.
constexpr DialogItemResource items[] = {
    // class       text                            style                                                     x    y   cx   cy  id                control data
    {WC_STATIC,   "Foreground Color:",            LABEL,                                                   10, 169, 262,  11, -1},
    {WC_VALUESET, "",                             GRID,                                                     7, 113, 265,  49, COLOR_FOREGROUND, {}, &grid},
    {WC_STATIC,   "Background Color:",            LABEL,                                                    8,  96, 265,  13, -1},
    {WC_VALUESET, "",                             GRID,                                                     8,  42, 265,  49, COLOR_BACKGROUND, {}, &grid},
    {WC_STATIC,   "Test:",                        LABEL,                                                    6,  17,  30,  12, -1},
    {WC_STATIC,   "",                             SS_FGNDFRAME | WS_GROUP | WS_VISIBLE,                    42,   5,  47,  33, -1},
    {WC_STATIC,   "Yo-ho-ho and a box of disks!", SS_TEXT | DT_WORDBREAK | WS_GROUP | WS_VISIBLE,          45,   8,  42,  27, COLOR_SAMPLE},
    {WC_BUTTON,   "OK",                           BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE,   108,  15,  40,  14, DID_OK},
    {WC_BUTTON,   "Cancel",                       BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,                167,  15,  40,  14, DID_CANCEL},
    {WC_BUTTON,   "Help",                         BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS | WS_TABSTOP | WS_VISIBLE, 224, 15, 40, 14, COLOR_HELP},
};

}  // namespace

constinit const DialogResource colorsDialog = {
    DLG_COLORS, "Brinekeg Colors", DIALOG_FRAME_STYLE, DIALOG_FRAME_FLAGS, 103, 9, 278, 185, items};
