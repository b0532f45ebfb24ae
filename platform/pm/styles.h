// Window, frame, class and control styles, window-position flags, standard
// window handles and ids.
#pragma once

#include "platform/pm/types.h"

// Built-in window classes.
inline constexpr PCSZ WC_FRAME = "#1";
// Comparing two PCSZ values with == compares addresses, so a class name from elsewhere has to be
// matched by its characters.
inline constexpr PCSZ WC_COMBOBOX = "#2";
inline constexpr PCSZ WC_BUTTON = "#3";
inline constexpr PCSZ WC_MENU = "#4";
inline constexpr PCSZ WC_STATIC = "#5";
inline constexpr PCSZ WC_ENTRYFIELD = "#6";
inline constexpr PCSZ WC_LISTBOX = "#7";
inline constexpr PCSZ WC_TITLEBAR = "#9";
inline constexpr PCSZ WC_SPINBUTTON = "#32";
inline constexpr PCSZ WC_CONTAINER = "#37";
inline constexpr PCSZ WC_VALUESET = "#39";

// Window styles common to all classes (the low 16 bits belong to the class).
constexpr ULONG WS_VISIBLE = 0x80000000;
// Each WS_* value is a single bit at 0x00010000 or above, so it combines freely with a class's own
// style: WS_VISIBLE | WS_TABSTOP | BS_DEFAULT is 0x80020400.
constexpr ULONG WS_DISABLED = 0x40000000;
constexpr ULONG WS_CLIPCHILDREN = 0x20000000;
constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
constexpr ULONG WS_PARENTCLIP = 0x08000000;
constexpr ULONG WS_SAVEBITS = 0x04000000;
constexpr ULONG WS_SYNCPAINT = 0x02000000;
constexpr ULONG WS_MINIMIZED = 0x01000000;
constexpr ULONG WS_MAXIMIZED = 0x00800000;
constexpr ULONG WS_GROUP = 0x00010000;
constexpr ULONG WS_TABSTOP = 0x00020000;
constexpr ULONG WS_MULTISELECT = 0x00040000;

// Class styles.
constexpr ULONG CS_MOVENOTIFY = 0x00000001;
constexpr ULONG CS_SIZEREDRAW = 0x00000004;
constexpr ULONG CS_HITTEST = 0x00000008;
constexpr ULONG CS_PUBLIC = 0x00000010;
constexpr ULONG CS_FRAME = 0x00000020;
// This and the next two have the same values as WS_CLIPCHILDREN, WS_CLIPSIBLINGS and WS_SAVEBITS.
constexpr ULONG CS_CLIPCHILDREN = 0x20000000;
constexpr ULONG CS_CLIPSIBLINGS = 0x10000000;
constexpr ULONG CS_SAVEBITS = 0x04000000;

// Frame creation flags.
constexpr ULONG FCF_TITLEBAR = 0x00000001;
constexpr ULONG FCF_SYSMENU = 0x00000002;
constexpr ULONG FCF_MENU = 0x00000004;
constexpr ULONG FCF_SIZEBORDER = 0x00000008;
constexpr ULONG FCF_MINBUTTON = 0x00000010;
constexpr ULONG FCF_MAXBUTTON = 0x00000020;
// Two bits, 0x30: a plain & test succeeds when just one button is present, so asking for both
// means comparing the result with FCF_MINMAX.
constexpr ULONG FCF_MINMAX = FCF_MINBUTTON | FCF_MAXBUTTON;
constexpr ULONG FCF_DLGBORDER = 0x00000100;
constexpr ULONG FCF_BORDER = 0x00000200;
constexpr ULONG FCF_SHELLPOSITION = 0x00000400;
constexpr ULONG FCF_TASKLIST = 0x00000800;
constexpr ULONG FCF_ICON = 0x00004000;
constexpr ULONG FCF_ACCELTABLE = 0x00008000;
// Adds up to 0xCC3F, without FCF_DLGBORDER and FCF_BORDER. A frame without a menu takes
// FCF_STANDARD & ~FCF_MENU, 0xCC3B.
constexpr ULONG FCF_STANDARD = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINMAX |
                               FCF_ICON | FCF_ACCELTABLE | FCF_SHELLPOSITION | FCF_TASKLIST;

// Frame styles.
constexpr ULONG FS_ICON = 0x00000001;
// FS_* and FCF_* values are not interchangeable: FS_BORDER is 0x0100, which as a creation flag
// means FCF_DLGBORDER. DialogResource therefore keeps them apart in frameStyle and frameFlags.
// FS_* values stay in the low 16 bits, so they can share a word with WS_*.
constexpr ULONG FS_ACCELTABLE = 0x00000002;
constexpr ULONG FS_SHELLPOSITION = 0x00000004;
constexpr ULONG FS_TASKLIST = 0x00000008;
constexpr ULONG FS_NOBYTEALIGN = 0x00000010;
constexpr ULONG FS_NOMOVEWITHOWNER = 0x00000020;
constexpr ULONG FS_SYSMODAL = 0x00000040;
constexpr ULONG FS_DLGBORDER = 0x00000080;
constexpr ULONG FS_BORDER = 0x00000100;
constexpr ULONG FS_SIZEBORDER = 0x00000800;

// Static styles and text alignment.
constexpr ULONG SS_TEXT = 0x0001;
constexpr ULONG SS_GROUPBOX = 0x0002;
constexpr ULONG SS_ICON = 0x0003;
constexpr ULONG SS_BITMAP = 0x0004;
constexpr ULONG SS_FGNDFRAME = 0x0005;  // a frame in the foreground colour
// The low four bits hold a number, not flags: SS_ICON, 3, contains the bits of both SS_TEXT and
// SS_GROUPBOX. Mask first, then compare: SS_TEXT | DT_CENTER is 0x0101 and masks to 1.
constexpr ULONG SS_TYPEMASK = 0x000F;
// DT_LEFT and DT_TOP are zero, so no bit test finds them; they apply when the other alignment bits
// of their direction are clear.
constexpr ULONG DT_LEFT = 0x0000;
constexpr ULONG DT_TOP = 0x0000;
constexpr ULONG DT_CENTER = 0x0100;
constexpr ULONG DT_RIGHT = 0x0200;
constexpr ULONG DT_VCENTER = 0x0400;
constexpr ULONG DT_BOTTOM = 0x0800;
constexpr ULONG DT_MNEMONIC = 0x2000;
constexpr ULONG DT_WORDBREAK = 0x4000;

// Button styles.
constexpr ULONG BS_PUSHBUTTON = 0x0000;
constexpr ULONG BS_CHECKBOX = 0x0001;
constexpr ULONG BS_AUTOCHECKBOX = 0x0002;
constexpr ULONG BS_RADIOBUTTON = 0x0003;
constexpr ULONG BS_AUTORADIOBUTTON = 0x0004;
// Works like SS_TYPEMASK: BS_AUTOCHECKBOX | BS_DEFAULT is 0x0402 and masks to 2. BS_PUSHBUTTON is
// zero, so it shows only as a masked value of 0.
constexpr ULONG BS_PRIMARYSTYLES = 0x000F;
constexpr ULONG BS_HELP = 0x0100;
constexpr ULONG BS_SYSCOMMAND = 0x0200;
constexpr ULONG BS_DEFAULT = 0x0400;
constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;

// Entry-field styles.
constexpr ULONG ES_LEFT = 0x0000;
constexpr ULONG ES_CENTER = 0x0001;
constexpr ULONG ES_RIGHT = 0x0002;
constexpr ULONG ES_AUTOSCROLL = 0x0004;
constexpr ULONG ES_MARGIN = 0x0008;
constexpr ULONG ES_READONLY = 0x0020;

// Combo-box styles.
constexpr ULONG CBS_SIMPLE = 0x0001;
constexpr ULONG CBS_DROPDOWN = 0x0002;
constexpr ULONG CBS_DROPDOWNLIST = 0x0004;
constexpr ULONG CBS_COMPATIBLE = 0x0008;

// List-box styles.
constexpr ULONG LS_NOADJUSTPOS = 0x0004;  // keep the template height, no whole-line fitting

// Spin-button styles.
constexpr ULONG SPBS_ALLCHARACTERS = 0x0000;
constexpr ULONG SPBS_NUMERICONLY = 0x0001;
constexpr ULONG SPBS_READONLY = 0x0002;
constexpr ULONG SPBS_JUSTCENTER = 0x0008;
constexpr ULONG SPBS_MASTER = 0x0010;

// Value-set styles and creation data (the control data of WC_VALUESET).
constexpr ULONG VS_COLORINDEX = 0x0010;  // items are colour indices
constexpr ULONG VS_BORDER = 0x0020;
// Reaches the control through an untyped pointer such as DialogItemResource::controlData, so the
// compiler cannot check that structure and class match.
struct VSCDATA {
    ULONG cbSize;  // sizeof(VSCDATA)
    USHORT usRowCount;
    USHORT usColumnCount;
};

// Container styles.
constexpr ULONG CCS_EXTENDSEL = 0x0001;
constexpr ULONG CCS_MULTIPLESEL = 0x0002;
constexpr ULONG CCS_SINGLESEL = 0x0004;
constexpr ULONG CCS_AUTOPOSITION = 0x0008;
constexpr ULONG CCS_READONLY = 0x0020;
constexpr ULONG CCS_MINIRECORDCORE = 0x0040;

// WinSetWindowPos flags and the state bits WinQueryWindowPos reports.
constexpr ULONG SWP_SIZE = 0x0001;
// Single bits, so one call can ask for several changes: SWP_SIZE | SWP_MOVE | SWP_SHOW is 0x000B.
constexpr ULONG SWP_MOVE = 0x0002;
constexpr ULONG SWP_ZORDER = 0x0004;
constexpr ULONG SWP_SHOW = 0x0008;
constexpr ULONG SWP_HIDE = 0x0010;
constexpr ULONG SWP_NOREDRAW = 0x0020;
constexpr ULONG SWP_NOADJUST = 0x0040;
constexpr ULONG SWP_ACTIVATE = 0x0080;
constexpr ULONG SWP_DEACTIVATE = 0x0100;
constexpr ULONG SWP_MINIMIZE = 0x0400;
constexpr ULONG SWP_MAXIMIZE = 0x0800;
constexpr ULONG SWP_RESTORE = 0x1000;

// Standard window handles.
constexpr HWND HWND_DESKTOP = 1;
// The values 1 to 4 are taken by these names, so an ordinary window's handle must not be one of
// them.
constexpr HWND HWND_OBJECT = 2;
constexpr HWND HWND_TOP = 3;
constexpr HWND HWND_BOTTOM = 4;

// WinQueryWindow relations.
constexpr LONG QW_NEXT = 0;
constexpr LONG QW_PREV = 1;
// QW_TOP and QW_BOTTOM are 2 and 3, while the handles HWND_TOP and HWND_BOTTOM are 3 and 4; mixing
// them up still compiles.
constexpr LONG QW_TOP = 2;
constexpr LONG QW_BOTTOM = 3;
constexpr LONG QW_OWNER = 4;
constexpr LONG QW_PARENT = 5;

// Window words.
constexpr LONG QWL_USER = 0;
constexpr LONG QWS_ID = -1;
constexpr LONG QWL_STYLE = -2;

// System values.
constexpr LONG SV_CXSCREEN = 20;
constexpr LONG SV_CYSCREEN = 21;
constexpr LONG SV_CXPOINTER = 22;
constexpr LONG SV_CYPOINTER = 23;

// Frame-control ids.
constexpr USHORT FID_SYSMENU = 0x8002;
// These ids lie above 0x7FFF and turn negative in a SHORT such as DialogItemResource::id: 0x8003
// becomes -32765. Compare them as USHORT.
constexpr USHORT FID_TITLEBAR = 0x8003;
constexpr USHORT FID_MINMAX = 0x8004;
constexpr USHORT FID_MENU = 0x8005;
constexpr USHORT FID_CLIENT = 0x8008;

// Dialog results and standard button ids.
constexpr ULONG DID_OK = 1;
constexpr ULONG DID_CANCEL = 2;
// In 16 bits this is the same pattern as -1, the id that dialog templates give to static texts
// without one.
constexpr ULONG DID_ERROR = 0xFFFF;
