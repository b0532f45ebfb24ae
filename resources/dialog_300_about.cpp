// Dialog 300, the about box. Its texts, the version too, are fixed here.
#include "platform/pm/presparams.h"
#include "resources/Brinekeg.h"
#include "resources/dialog_frame.h"
#include "resources/resource_script.h"

namespace {

// The font string is the point size, a dot, then the face name with its style.
constexpr PresParamResource titleLook[] = {
    {PP_FOREGROUNDCOLOR, nullptr, 0x00C8C8},  // 0, 200, 200
    {PP_FONTNAMESIZE, "24.Tms Rmn Italic", 0},
};
constexpr PresParamResource blankLook[] = {
    {PP_FONTNAMESIZE, "10.Helv", 0},
};
// Gives no font, so the version line keeps the dialog's own.
constexpr PresParamResource versionLook[] = {
    {PP_FOREGROUNDCOLOR, nullptr, 0xFFFFFF},  // 255, 255, 255
};
// At 24 points this needs the tall 37-unit field its item has.
constexpr PresParamResource makerLook[] = {
    {PP_FOREGROUNDCOLOR, nullptr, 0x810000},  // 129, 0, 0
    {PP_FONTNAMESIZE, "24.Helv", 0},
};
constexpr PresParamResource jokeLook[] = {
    {PP_FOREGROUNDCOLOR, nullptr, 0x000000},
    {PP_FONTNAMESIZE, "20.Tms Rmn", 0},
};

// The version is plain text and does not follow fileVersion, so a new release has to change it
// here as well. "#301" loads the icon by resource id, which is also the control's id. OK is the
// only control with a tab stop.
constexpr DialogItemResource items[] = {
    // class      text            style                                                               x    y   cx   cy  id          presentation
    {WC_STATIC,  "#301",         SS_ICON | WS_GROUP | WS_VISIBLE,                                  159, 126,  21,  16, ABOUT_ICON},
    {WC_BUTTON,  "~OK",          BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE,              80,   6,  40,  14, DID_OK},
    {WC_STATIC,  "Brinekeg",     SS_TEXT | WS_GROUP | WS_VISIBLE,                                   18, 127, 123,  17, -1, titleLook},
    {WC_STATIC,  "",             SS_TEXT | DT_CENTER | DT_VCENTER | DT_WORDBREAK | WS_GROUP | WS_VISIBLE, 19, 60, 168, 16, -1, blankLook},
    {WC_STATIC,  "Version 1.10", SS_TEXT | DT_CENTER | WS_GROUP | WS_VISIBLE,                       55,  28,  85,   8, -1, versionLook},
    {WC_STATIC,  "Kelpmoor",     SS_TEXT | DT_CENTER | DT_WORDBREAK | WS_GROUP | WS_VISIBLE,         6,  82, 187,  37, -1, makerLook},
    {WC_STATIC,  "isn't it all?", SS_TEXT | DT_CENTER | DT_VCENTER | WS_GROUP | WS_VISIBLE,         21,  43, 159,  13, -1, jokeLook},
};

}  // namespace

// OK is centred by its coordinates: 80 + 40 / 2 = 100, half the width of 200. A new width means a
// new x.
constinit const DialogResource aboutDialog = {
    DLG_ABOUT, "Brinekeg", DIALOG_FRAME_STYLE, DIALOG_FRAME_FLAGS, 153, 42, 200, 155, items};
