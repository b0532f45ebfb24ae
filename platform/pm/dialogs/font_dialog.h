// The standard font dialog (WinFontDlg): the caller fills a FONTDLG, the
// user picks a family, style and size, and the record comes back with the
// choice. The layer keeps the dialog's state and decides what comes back; a
// drawing back end shows it with a font chooser of its toolkit and reports
// the user's choice with PmPostFontChoice and PmPostFontDialogButton.
#pragma once

#include <string>

#include "platform/pm/font_name_size.h"
#include "platform/pm/types.h"

constexpr USHORT FACESIZE = 32;

// FATTRS.fsSelection.
constexpr USHORT FATTR_SEL_ITALIC = 0x0001;
constexpr USHORT FATTR_SEL_BOLD = 0x0020;

// The font attributes of the choice.
struct FATTRS {
    USHORT fsSelection;         // FATTR_SEL_* of the chosen face
    USHORT usCodePage;          // the code page the caller works in
    char szFacename[FACESIZE];  // the chosen face with its style words, NUL-terminated
};

// FONTDLG.fl.
constexpr ULONG FNTS_CENTER = 0x0001;          // centred on the parent
constexpr ULONG FNTS_HELPBUTTON = 0x0002;      // a Help button, which sends WM_HELP to the owner
constexpr ULONG FNTS_INITFROMFATTRS = 0x0004;  // open on fAttrs.szFacename when it names a face

struct FONTDLG {
    ULONG cbSize;        // sizeof(FONTDLG)
    HPS hpsScreen;       // the screen's presentation space (WinGetScreenPS)
    HPS hpsPrinter;      // unused: no printer fonts
    PCSZ pszTitle;       // null: "Font"
    PCSZ pszPreview;     // the sample text; null: the chooser's own
    PCSZ pszPtSizeList;  // unused: the chooser offers its own sizes
    PFNWP pfnDlgProc;    // must be null: no dialog procedure of the caller's
    HMODULE hMod;        // with usDlgId a template of the caller's: must be 0
    USHORT usDlgId;
    PSZ pszFamilyname;      // in: the family to open on; out: the chosen family
    USHORT usFamilyBufLen;  // bytes at pszFamilyname
    FIXED fxPointSize;      // in and out: the point size, 16.16
    ULONG fl;               // FNTS_*
    ULONG flTypeMask;       // unused
    ULONG flStyleMask;      // unused
    LONG clrFore;           // the sample's colour indices
    LONG clrBack;
    LONG lReturn;   // out: DID_OK or DID_CANCEL
    FATTRS fAttrs;  // in: usCodePage (and szFacename); out: the chosen face
};

// Runs the dialog modally. Non-zero when it was shown and ended (lReturn
// tells how); 0 when it could not be made (no message queue, a bad record).
HWND WinFontDlg(HWND parent, HWND owner, FONTDLG* fontDialog);

// The id of the font dialog's frame.
constexpr USHORT PM_FONTDIALOG_ID = 0x7F10;

// What the user chose in the chooser: a family by the name the chooser
// shows, a style and a size.
struct PmFontChoice {
    std::string family;  // code page 437
    pm::FontWeight weight = pm::FontWeight::Normal;
    pm::FontSlant slant = pm::FontSlant::Upright;
    FIXED pointSize = 0;  // 16.16; 0: as before
};

// Hands the dialog the user's choice and posts PMM_USERFONT. FALSE when
// hwnd is not a font dialog.
BOOL PmPostFontChoice(HWND fontDialog, const PmFontChoice& choice);
// The user pressed the chooser's OK (DID_OK), Cancel (DID_CANCEL) or Help
// (DID_HELP_BUTTON) button.
constexpr USHORT DID_HELP_BUTTON = 0x7F11;
BOOL PmPostFontDialogButton(HWND fontDialog, USHORT button);
