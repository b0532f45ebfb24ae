// Dialog 1600, "Plunderkit (tm)": the copy progress. DID_OK is the action
// button whose text the dialog changes; the balloon text (1608) and the flag
// (1607) are placed over the picture when the dialog opens.
#include "platform/pm/presparams.h"
#include "resources/Brinekeg.h"
#include "resources/dialog_frame.h"
#include "resources/resource_script.h"

namespace {

// Describes the dialog as constant data: style constants and colour or font overrides feed the
// item table, which the exported resource wraps with frame and size. The counters, balloon and
// name start empty and have ids through which they can be filled, while captions with id -1 keep
// their text. Coordinates are dialog units from the bottom left, so a larger y is higher up.
constexpr PresParamResource counterLook[] = {
    {PP_FOREGROUNDCOLOR, nullptr, 0x000000},
    {PP_FONTNAMESIZE, "14.Helv", 0},
};
// A colour entry leaves the string null and uses the number; a font entry does the reverse.
constexpr PresParamResource balloonLook[] = {{PP_BACKGROUNDCOLOR, nullptr, 0xFFFFFF}};
constexpr PresParamResource nameLook[] = {{PP_FOREGROUNDCOLOR, nullptr, 0x800000}};  // 128, 0, 0

// Captions differ in x and width so that they end together: 300 + 27 and 304 + 23 both give 327,
// four units before the counters.
constexpr ULONG LABEL = SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE;
// A counter is 12 high beside a caption 8 high, so its y is 2 less to share the centre line: for
// Track, 51 + 6 and 53 + 4 both give 57.
constexpr ULONG COUNTER = SS_TEXT | DT_VCENTER | WS_GROUP | WS_VISIBLE;

// "#1601" and "#1607" name pictures by number and must match BMP_PIRATE and PTR_FLAG. BS_HELP
// makes the button ask for help instead of sending a command, and BS_NOPOINTERFOCUS leaves the
// focus on the control the user wants help with.
constexpr DialogItemResource items[] = {
    // class      text        style                                                          x    y   cx   cy  id                presentation
    {WC_STATIC,  "#1601",    SS_BITMAP | WS_GROUP | WS_VISIBLE,                              4,  30,  20,  16, PROGRESS_PICTURE},
    {WC_BUTTON,  "~OK",      BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE,          40,   8,  40,  14, DID_OK},
    {WC_BUTTON,  "~Cancel",  BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,                      100,   8,  40,  14, DID_CANCEL},
    {WC_BUTTON,  "~Help",    BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS | WS_TABSTOP | WS_VISIBLE, 160, 8, 40, 14, PROGRESS_HELP},
    // Shown at a prompt for an image-file drive only.
    {WC_BUTTON,  "~Image...", BS_PUSHBUTTON | WS_TABSTOP,                                 220,   8,  50,  14, PROGRESS_IMAGE},
    {WC_STATIC,  "Track:",   LABEL,                                                        300,  53,  27,   8, -1},
    {WC_STATIC,  "Head:",    LABEL,                                                        304,  71,  23,   8, -1},
    {WC_STATIC,  "Disk:",    LABEL,                                                        307,  17,  20,   8, -1},
    {WC_STATIC,  "Copy:",    LABEL,                                                        303,  35,  24,   8, -1},
    {WC_STATIC,  "",         COUNTER,                                                      331,  69,  20,  12, PROGRESS_HEAD,    counterLook},
    {WC_STATIC,  "",         COUNTER,                                                      331,  51,  56,  12, PROGRESS_TRACK,   counterLook},
    {WC_STATIC,  "",         COUNTER,                                                      331,  33,  56,  12, PROGRESS_COPY,    counterLook},
    {WC_STATIC,  "",         COUNTER,                                                      331,  15,  56,  12, PROGRESS_DISK,    counterLook},
    {WC_STATIC,  "",         SS_TEXT | DT_WORDBREAK | WS_GROUP | WS_VISIBLE,                70,  89,  80,  32, PROGRESS_BALLOON, balloonLook},
    {WC_STATIC,  "Status",   SS_GROUPBOX | WS_GROUP | WS_VISIBLE,                          293,   8,  98,  83, -1},
    {WC_STATIC,  "Pirating", SS_GROUPBOX | WS_GROUP | WS_VISIBLE,                          293,  95,  98,  40, -1},
    {WC_STATIC,  "",         SS_TEXT | DT_WORDBREAK | WS_GROUP | WS_VISIBLE,               299, 102,  86,  22, PROGRESS_NAME,    nameLook},
    // Hidden until the dialog has put it at the foot of the mast.
    {WC_STATIC,  "#1607",    SS_ICON | WS_GROUP,                                           196,  30,  20,  16, PROGRESS_FLAG},
};

}  // namespace

constinit const DialogResource copyProgressDialog = {
    DLG_COPY_PROGRESS, "Plunderkit (tm)", DIALOG_FRAME_STYLE, DIALOG_FRAME_FLAGS, 50, 39, 396, 175, items};
