// Message numbers of the window services and the built-in controls, with
// their notification codes. Only WM_USER is fixed by convention; the others
// are this layer's own numbering.
#pragma once

#include "platform/pm/types.h"

// Window messages.
constexpr ULONG WM_NULL = 0x0000;
constexpr ULONG WM_CREATE = 0x0001;
constexpr ULONG WM_DESTROY = 0x0002;
constexpr ULONG WM_ENABLE = 0x0004;
constexpr ULONG WM_SHOW = 0x0005;
constexpr ULONG WM_MOVE = 0x0006;
constexpr ULONG WM_SIZE = 0x0007;
constexpr ULONG WM_SETWINDOWPARAMS = 0x000A;  // text changed through WinSetWindowText
constexpr ULONG WM_QUERYWINDOWPARAMS = 0x000B;
constexpr ULONG WM_ACTIVATE = 0x000D;
constexpr ULONG WM_SETFOCUS = 0x000F;    // mp1 other window, mp2 TRUE gaining / FALSE losing
constexpr ULONG WM_COMMAND = 0x0020;     // mp1 command id, mp2 (source CMDSRC_*, pointer flag)
constexpr ULONG WM_SYSCOMMAND = 0x0021;  // mp1 SC_* command, mp2 as WM_COMMAND
constexpr ULONG WM_HELP = 0x0022;        // mp1 id, mp2 as WM_COMMAND
constexpr ULONG WM_PAINT = 0x0023;
constexpr ULONG WM_TIMER = 0x0024;
constexpr ULONG WM_CLOSE = 0x0029;
constexpr ULONG WM_QUIT = 0x002A;
constexpr ULONG WM_CONTROL = 0x0030;  // mp1 (control id, notification code), mp2 control data
constexpr ULONG WM_INITDLG = 0x003B;  // mp1 focus window, mp2 creation parameter
constexpr ULONG WM_CONTROLPOINTER = 0x003C;
constexpr ULONG WM_PRESPARAMCHANGED = 0x005E;  // mp1 presentation-parameter id
constexpr ULONG WM_MOUSEMOVE = 0x0070;         // mp1 (x, y) in window coordinates
constexpr ULONG WM_BUTTON1DOWN = 0x0071;
constexpr ULONG WM_BUTTON1UP = 0x0072;
constexpr ULONG WM_BUTTON1DBLCLK = 0x0073;
constexpr ULONG WM_CHAR = 0x007A;  // mp1 (KC_* flags, repeat|scan), mp2 (char, virtual key)
constexpr ULONG WM_USER = 0x1000;

// Command sources, low half of mp2 of WM_COMMAND / WM_SYSCOMMAND / WM_HELP.
constexpr USHORT CMDSRC_OTHER = 0;
constexpr USHORT CMDSRC_PUSHBUTTON = 1;
constexpr USHORT CMDSRC_MENU = 2;
constexpr USHORT CMDSRC_ACCELERATOR = 3;

// System commands.
constexpr USHORT SC_CLOSE = 0x8004;
constexpr USHORT SC_MINIMIZE = 0x8002;
constexpr USHORT SC_MAXIMIZE = 0x8003;
constexpr USHORT SC_RESTORE = 0x8008;
constexpr USHORT SC_HELPKEYS = 32786;
constexpr USHORT SC_HELPINDEX = 32787;
constexpr USHORT SC_HELPEXTENDED = 32788;

// WM_CHAR flags (low half of mp1) and virtual keys (high half of mp2).
constexpr USHORT KC_CHAR = 0x0001;
constexpr USHORT KC_VIRTUALKEY = 0x0002;
constexpr USHORT KC_SCANCODE = 0x0004;
constexpr USHORT KC_SHIFT = 0x0008;
constexpr USHORT KC_CTRL = 0x0010;
constexpr USHORT KC_ALT = 0x0020;
constexpr USHORT KC_KEYUP = 0x0040;

constexpr USHORT VK_BUTTON1 = 0x01;
constexpr USHORT VK_BACKSPACE = 0x05;
constexpr USHORT VK_TAB = 0x06;
constexpr USHORT VK_BACKTAB = 0x07;
constexpr USHORT VK_NEWLINE = 0x08;
constexpr USHORT VK_SHIFT = 0x09;
constexpr USHORT VK_CTRL = 0x0A;
constexpr USHORT VK_ALT = 0x0B;
constexpr USHORT VK_ESC = 0x0F;
constexpr USHORT VK_SPACE = 0x10;
constexpr USHORT VK_PAGEUP = 0x11;
constexpr USHORT VK_PAGEDOWN = 0x12;
constexpr USHORT VK_END = 0x13;
constexpr USHORT VK_HOME = 0x14;
constexpr USHORT VK_LEFT = 0x15;
constexpr USHORT VK_UP = 0x16;
constexpr USHORT VK_RIGHT = 0x17;
constexpr USHORT VK_DOWN = 0x18;
constexpr USHORT VK_INSERT = 0x1A;
constexpr USHORT VK_DELETE = 0x1B;
constexpr USHORT VK_ENTER = 0x1E;
constexpr USHORT VK_F1 = 0x20;
constexpr USHORT VK_F10 = 0x29;

// Button messages and notifications.
constexpr ULONG BM_CLICK = 0x0120;
constexpr ULONG BM_QUERYCHECKINDEX = 0x0121;
constexpr ULONG BM_QUERYHILITE = 0x0122;
constexpr ULONG BM_SETHILITE = 0x0123;
constexpr ULONG BM_QUERYCHECK = 0x0124;
constexpr ULONG BM_SETCHECK = 0x0125;
constexpr ULONG BM_SETDEFAULT = 0x0126;
constexpr USHORT BN_CLICKED = 1;
constexpr USHORT BN_DBLCLICKED = 2;

// Static messages.
constexpr ULONG SM_SETHANDLE = 0x0100;
constexpr ULONG SM_QUERYHANDLE = 0x0101;

// Menu messages.
constexpr ULONG MM_INSERTITEM = 0x0180;
constexpr ULONG MM_DELETEITEM = 0x0181;
constexpr ULONG MM_QUERYITEM = 0x0182;
constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;
constexpr ULONG MM_QUERYITEMTEXT = 0x018B;
constexpr ULONG MM_QUERYITEMATTR = 0x0190;  // mp1 (id, include submenus), mp2 mask
constexpr ULONG MM_SETITEMATTR = 0x0191;    // mp1 (id, include submenus), mp2 (mask, data)
constexpr ULONG MM_ISITEMVALID = 0x0192;
constexpr USHORT MIA_CHECKED = 0x2000;
constexpr USHORT MIA_DISABLED = 0x4000;
constexpr USHORT MIA_HILITED = 0x8000;

// Entry-field messages and notifications.
constexpr ULONG EM_QUERYCHANGED = 0x0140;
constexpr ULONG EM_QUERYSEL = 0x0141;
constexpr ULONG EM_SETSEL = 0x0142;
constexpr ULONG EM_SETTEXTLIMIT = 0x0143;
constexpr USHORT EN_SETFOCUS = 0x0001;
constexpr USHORT EN_KILLFOCUS = 0x0002;
constexpr USHORT EN_CHANGE = 0x0004;

// List-box messages (also understood by combo boxes) and notifications.
constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;
constexpr ULONG LM_INSERTITEM = 0x0161;
constexpr ULONG LM_DELETEITEM = 0x0163;
constexpr ULONG LM_SELECTITEM = 0x0164;
constexpr ULONG LM_QUERYSELECTION = 0x0165;
constexpr ULONG LM_SETITEMTEXT = 0x0166;
constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0167;
constexpr ULONG LM_QUERYITEMTEXT = 0x0168;
constexpr ULONG LM_DELETEALL = 0x016E;
constexpr SHORT LIT_END = -1;
constexpr SHORT LIT_SORTASCENDING = -2;
constexpr SHORT LIT_NONE = -1;
constexpr SHORT LIT_FIRST = -1;
constexpr SHORT LIT_ERROR = -3;  // answer to a list message naming no item
constexpr USHORT LN_SELECT = 1;
constexpr USHORT LN_ENTER = 5;
constexpr USHORT CBN_LBSELECT = 4;  // a combo box's selection changed

// Spin-button messages and notifications.
constexpr ULONG SPBM_OVERRIDESETLIMITS = 0x0200;
constexpr ULONG SPBM_QUERYLIMITS = 0x0201;
constexpr ULONG SPBM_SETTEXTLIMIT = 0x0202;
constexpr ULONG SPBM_SPINUP = 0x0203;
constexpr ULONG SPBM_SPINDOWN = 0x0204;
constexpr ULONG SPBM_QUERYVALUE = 0x0205;  // mp1 buffer, mp2 (size, SPBQ_*)
constexpr ULONG SPBM_SETARRAY = 0x0206;    // mp1 array of texts, mp2 count
constexpr ULONG SPBM_SETLIMITS = 0x0207;   // mp1 upper, mp2 lower
constexpr ULONG SPBM_SETCURRENTVALUE = 0x0208;
constexpr USHORT SPBQ_UPDATEIFVALID = 0;
constexpr USHORT SPBQ_ALWAYSUPDATE = 1;
constexpr USHORT SPBQ_DONOTUPDATE = 3;
constexpr USHORT SPBN_UPARROW = 0x020A;
constexpr USHORT SPBN_DOWNARROW = 0x020B;
constexpr USHORT SPBN_ENDSPIN = 0x020C;
constexpr USHORT SPBN_CHANGE = 0x020D;

// Value-set messages and notifications; items are named by (row, column), counted from 1.
constexpr ULONG VM_QUERYITEM = 0x0370;          // mp1 (row, column) -> the item's value
constexpr ULONG VM_QUERYSELECTEDITEM = 0x0371;  // -> (row, column) of the selected item; (0, 0) when none is
constexpr ULONG VM_SELECTITEM = 0x0372;         // mp1 (row, column)
constexpr ULONG VM_SETITEM = 0x0373;  // mp1 (row, column), mp2 the value (a colour index with VS_COLORINDEX)
constexpr USHORT VN_SELECT = 120;     // mp2 of WM_CONTROL: (row, column)
constexpr USHORT VN_ENTER = 121;

// Help-manager messages.
constexpr ULONG HM_DISPLAY_HELP = 0x0222;  // mp1 panel id, mp2 HM_RESOURCEID / HM_PANELNAME
constexpr ULONG HM_HELP_CONTENTS = 0x0223;
constexpr ULONG HM_HELP_INDEX = 0x0224;
constexpr ULONG HM_KEYS_HELP = 0x0225;
constexpr ULONG HM_EXT_HELP = 0x0226;
constexpr ULONG HM_ERROR = 0x0230;
constexpr USHORT HM_RESOURCEID = 0;
constexpr USHORT HM_PANELNAME = 1;

// Layer-private messages: what a drawing back end reports of the user's
// input, posted to the window concerned. Program code never sees them unless it
// passes them on to default processing.
constexpr ULONG PMM_USERMOVE = 0x0F01;  // the user moved a frame: mp1 x, mp2 y (screen, origin bottom left)
constexpr ULONG PMM_USERSIZE = 0x0F02;  // the user sized a frame: mp1 cx, mp2 cy
constexpr ULONG PMM_USERSTATE =
    0x0F03;  // the user minimised, maximised or restored: mp1 SWP_MINIMIZE / SWP_MAXIMIZE / SWP_RESTORE
constexpr ULONG PMM_USERFOCUS = 0x0F04;   // the user put the focus on this window
constexpr ULONG PMM_USERCLICK = 0x0F05;   // the user clicked this control: mp1 1 for a double click
constexpr ULONG PMM_MENUSELECT = 0x0F06;  // the user chose an item of this menu: mp1 item id, mp2 MenuPick
// How a menu item was chosen; WM_COMMAND's mp2 carries it on as "by pointer".
enum class MenuPick : USHORT { Keyboard = 0, Pointer = 1 };
constexpr ULONG PMM_KEY =
    0x0F07;  // a key (WM_CHAR's mp1, mp2) for whichever window has the focus when it is taken
constexpr ULONG PMM_FRAMEMARGINS = 0x0F09;  // the window manager's border or title around this frame changed
constexpr ULONG PMM_MENUHELP = 0x0F08;  // the user pressed F1 on a highlighted item of this menu: mp1 item id
constexpr ULONG PMM_USERSETSEL =
    0x0F10;  // the user clicked or dragged in this entry field: mp1 (anchor, cursor)
constexpr ULONG PMM_USERPASTE =
    0x0F11;  // the user pasted into this entry field; the text waits in its paste box
constexpr ULONG PMM_USERITEM =
    0x0F12;  // the user chose item mp1 of this list or combo box (value set: mp1 (row, column)): mp2 1 for a double click
constexpr ULONG PMM_USERSPIN =
    0x0F13;  // the user pressed an arrow of this spin button: mp1 TRUE up, FALSE down
constexpr ULONG PMM_USERSCROLL =
    0x0F15;  // the user scrolled this view (wheel, scroll bar): mp1 its new top, pixels from the top of its content
constexpr ULONG PMM_USERFONT =
    0x0F14;  // the user chose a font in this font dialog; the choice waits in its state
constexpr ULONG PMM_USERFILE =
    0x0F15;  // the user chose a file or folder in this file dialog; the choice waits in its state
