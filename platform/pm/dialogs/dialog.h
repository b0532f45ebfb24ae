// Modal dialogs from templates, the default dialog procedure and message boxes.
#pragma once

#include "platform/pm/types.h"

// Dialogs. WinDlgBox loads the template, runs a nested message loop until
// WinDismissDlg and destroys the dialog; the owner is disabled meanwhile.
HWND WinLoadDlg(HWND parent, HWND owner, PFNWP dialogProc, HMODULE module, ULONG id, void* createParams);
ULONG WinProcessDlg(HWND dialog);
ULONG WinDlgBox(HWND parent, HWND owner, PFNWP dialogProc, HMODULE module, ULONG id, void* createParams);
BOOL WinDismissDlg(HWND dialog, ULONG result);
MRESULT WinDefDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// Dialog units to window coordinates with the default dialog font
// (x: average character width / 4, y: character height / 8).
LONG PmDialogUnitsToPixelsX(LONG units);
LONG PmDialogUnitsToPixelsY(LONG units);

// Message boxes.
constexpr ULONG MB_OK = 0x0000;
constexpr ULONG MB_OKCANCEL = 0x0001;
constexpr ULONG MB_RETRYCANCEL = 0x0002;
constexpr ULONG MB_ABORTRETRYIGNORE = 0x0003;
constexpr ULONG MB_YESNO = 0x0004;
constexpr ULONG MB_YESNOCANCEL = 0x0005;
constexpr ULONG MB_CANCEL = 0x0006;
constexpr ULONG MB_ENTER = 0x0007;
constexpr ULONG MB_ENTERCANCEL = 0x0008;
constexpr ULONG MB_BUTTONMASK = 0x000F;
constexpr ULONG MB_NOICON = 0x0000;
constexpr ULONG MB_ICONQUESTION = 0x0010;
constexpr ULONG MB_ICONEXCLAMATION = 0x0020;
constexpr ULONG MB_ICONASTERISK = 0x0030;
constexpr ULONG MB_ICONHAND = 0x0040;
constexpr ULONG MB_ICONMASK = 0x00F0;
constexpr ULONG MB_DEFBUTTON1 = 0x0000;
constexpr ULONG MB_DEFBUTTON2 = 0x0100;
constexpr ULONG MB_DEFBUTTON3 = 0x0200;
constexpr ULONG MB_APPLMODAL = 0x0000;
constexpr ULONG MB_SYSTEMMODAL = 0x1000;
constexpr ULONG MB_HELP = 0x2000;
constexpr ULONG MB_MOVEABLE = 0x4000;

constexpr ULONG MBID_OK = 1;
constexpr ULONG MBID_CANCEL = 2;
constexpr ULONG MBID_ABORT = 3;
constexpr ULONG MBID_RETRY = 4;
constexpr ULONG MBID_IGNORE = 5;
constexpr ULONG MBID_YES = 6;
constexpr ULONG MBID_NO = 7;
constexpr ULONG MBID_HELP = 8;
constexpr ULONG MBID_ENTER = 9;
constexpr ULONG MBID_ERROR = 0xFFFF;

ULONG WinMessageBox(HWND parent, HWND owner, PCSZ text, PCSZ caption, ULONG windowId, ULONG style);

// A button of a box whose buttons the caller names: its text (with a ~
// before the mnemonic) and the id the box returns when it is pressed.
// Escape and Close answer MBID_CANCEL where one of the buttons has it.
struct MB2D {
    char achText[71];
    ULONG idButton;
};
// A message box with the caller's buttons, left to right; `style` gives the
// icon and the default button (its button bits are ignored).
ULONG WinMessageBox2(HWND parent, HWND owner, PCSZ text, PCSZ caption, ULONG windowId, ULONG style,
                     const MB2D* buttons, ULONG count);
