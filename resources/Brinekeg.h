// Ids shared by the program's code, its resource script and its help tables:
// dialogs and their controls, menu items, strings, help tables, pictures.
// A dialog's id is a multiple of 100 and its controls take the ids above it;
// the numbers are fixed, the help file and the data file depend on them.
#pragma once

#include "platform/pm/types.h"

// ---------------------------------------------------------------------------
// Main window

constexpr USHORT ID_MAINWINDOW = 2000;       // menu, accelerator table and icon of the frame
constexpr USHORT ID_APPPOINTER = 2001;       // the sword pointer over the details view
constexpr USHORT ID_DETAILSVIEW = 3000;      // the container
constexpr USHORT ID_DESCRIPTIONPANE = 5000;  // the one-line comment pane
// The filter line above the view, made by the first Display > Filter...
constexpr USHORT ID_FILTERLABEL = 3010;  // its label, "Filter"
constexpr USHORT ID_FILTERFIELD = 3011;  // its one-line entry

// Menu 2000: drop-down m has the id 1000 + 100 m, its items 1000 + 100 m + 10 i.
constexpr USHORT IDM_SOFTWARE = 1000;
constexpr USHORT IDM_ADD = 1010;
constexpr USHORT IDM_DELETE = 1020;
constexpr USHORT IDM_CHANGE = 1030;
constexpr USHORT IDM_PIRATE = 1040;
constexpr USHORT IDM_EXIT = 1050;
constexpr USHORT IDM_SETTINGS = 1100;
constexpr USHORT IDM_COLOR = 1110;
constexpr USHORT IDM_FONT = 1120;
constexpr USHORT IDM_BLANKS = 1130;
constexpr USHORT IDM_DRIVES = 1140;
constexpr USHORT IDM_DISPLAY = 1200;
constexpr USHORT IDM_SORT = 1210;
constexpr USHORT IDM_PRINT = 1220;
constexpr USHORT IDM_DESCON = 1230;
constexpr USHORT IDM_FILTER = 1240;
constexpr USHORT IDM_DEFINE = 1300;
constexpr USHORT IDM_DISKTYPES = 1310;
constexpr USHORT IDM_SOFTWARETYPES = 1320;   // "~Software" under Define
constexpr USHORT IDM_PIRACYCLASSES = 1330;
constexpr USHORT IDM_HELP = 1400;
constexpr USHORT IDM_ABOUT = 1430;
// The three help items carry the system's help commands (SC_HELPEXTENDED,
// SC_HELPKEYS, SC_HELPINDEX of messages.h) instead of ids of their own.

// ---------------------------------------------------------------------------
// Dialogs

constexpr USHORT DLG_SOFTWARE_ENTRY = 200;
constexpr USHORT DLG_ABOUT = 300;
constexpr USHORT DLG_SOFTWARE_TYPES = 400;
constexpr USHORT DLG_PIRACY_CLASSES = 500;
constexpr USHORT DLG_DISK_TYPES = 600;
constexpr USHORT DLG_SORT = 700;
constexpr USHORT DLG_COLORS = 800;
constexpr USHORT DLG_BLANKS = 900;
constexpr USHORT DLG_COPY_SETUP = 1500;
constexpr USHORT DLG_COPY_PROGRESS = 1600;
constexpr USHORT DLG_CONFIRM_ABANDON = 1700;
constexpr USHORT DLG_DRIVES = 1800;

// Dialog 200, software entry. The five native-OS buttons are one radio group
// in code-letter order, 'A' at ENTRY_OS_UNKNOWN.
constexpr USHORT ENTRY_NAME = 201;
constexpr USHORT ENTRY_OS_UNKNOWN = 202;
constexpr USHORT ENTRY_OS_DOS = 203;
constexpr USHORT ENTRY_OS_WINDOZE = 204;
constexpr USHORT ENTRY_OS_OS2 = 205;
constexpr USHORT ENTRY_OS_OTHER = 206;
constexpr USHORT ENTRY_VERSION = 207;
constexpr USHORT ENTRY_DISKCOUNT = 208;
constexpr USHORT ENTRY_SOFTWARETYPE = 209;
constexpr USHORT ENTRY_DISKTYPE = 210;
constexpr USHORT ENTRY_PIRACYCLASS = 211;
constexpr USHORT ENTRY_INSTALL = 212;
constexpr USHORT ENTRY_RUN = 213;
constexpr USHORT ENTRY_COMMENT = 214;
constexpr USHORT ENTRY_HELP = 215;
constexpr USHORT ENTRY_PROTECTION = 218;
constexpr USHORT ENTRY_OBSOLETE = 219;

// Dialog 300, about box.
constexpr USHORT ABOUT_ICON = 301;

// Dialog 400, software-type editor.
constexpr USHORT STYPE_ICON_LEFT = 401;
constexpr USHORT STYPE_ICON_RIGHT = 402;
constexpr USHORT STYPE_LIST = 403;
constexpr USHORT STYPE_ADD = 404;
constexpr USHORT STYPE_DELETE = 405;
constexpr USHORT STYPE_REMAP = 406;
constexpr USHORT STYPE_HELP = 407;
constexpr USHORT STYPE_NAME = 408;
constexpr USHORT STYPE_CHANGE = 409;

// Dialog 500, piracy-class editor (the same design, its own numbering).
constexpr USHORT PCLASS_ICON_LEFT = 501;
constexpr USHORT PCLASS_ICON_RIGHT = 502;
constexpr USHORT PCLASS_LIST = 503;
constexpr USHORT PCLASS_ADD = 504;
constexpr USHORT PCLASS_DELETE = 505;
constexpr USHORT PCLASS_HELP = 507;
constexpr USHORT PCLASS_NAME = 508;
constexpr USHORT PCLASS_CHANGE = 509;
constexpr USHORT PCLASS_REMAP = 510;

// Dialog 600, disk-type editor.
constexpr USHORT DTYPE_LIST = 601;
constexpr USHORT DTYPE_NAME = 602;
constexpr USHORT DTYPE_SOURCE = 603;
constexpr USHORT DTYPE_TARGET = 604;
constexpr USHORT DTYPE_ADD = 605;
constexpr USHORT DTYPE_DELETE = 606;
constexpr USHORT DTYPE_CHANGE = 608;
constexpr USHORT DTYPE_HELP = 609;
constexpr USHORT DTYPE_REMAP = 610;
constexpr USHORT DTYPE_DRIVE_WORDS = 611;  // what stands behind the shown source and target drives

// Dialog 700, sort order. The fifth button is 706: 705 is the Help button.
constexpr USHORT SORT_BY_NAME = 701;
constexpr USHORT SORT_BY_PIRACYCLASS = 702;
constexpr USHORT SORT_BY_SOFTWARETYPE = 703;
constexpr USHORT SORT_BY_DISKTYPE = 704;
constexpr USHORT SORT_HELP = 705;
constexpr USHORT SORT_BY_OS = 706;

// Dialog 800, colours.
constexpr USHORT COLOR_FOREGROUND = 801;
constexpr USHORT COLOR_BACKGROUND = 802;
constexpr USHORT COLOR_SAMPLE = 803;
constexpr USHORT COLOR_HELP = 804;

// Dialog 900, blank-disk stock.
constexpr USHORT BLANKS_LIST = 901;
constexpr USHORT BLANKS_COUNT = 902;
constexpr USHORT BLANKS_HELP = 903;

// Dialog 1500, copy set-up.
constexpr USHORT SETUP_NAME = 1501;
constexpr USHORT SETUP_VERSION = 1502;
constexpr USHORT SETUP_MEDIA = 1503;
constexpr USHORT SETUP_PERCOPY = 1504;
constexpr USHORT SETUP_COPIES = 1505;
constexpr USHORT SETUP_TOTAL = 1506;
constexpr USHORT SETUP_HELP = 1507;

// Dialog 1600, copy progress; DID_OK is its action button.
constexpr USHORT PROGRESS_PICTURE = 1601;
constexpr USHORT PROGRESS_HELP = 1602;
constexpr USHORT PROGRESS_HEAD = 1603;
constexpr USHORT PROGRESS_TRACK = 1604;
constexpr USHORT PROGRESS_COPY = 1605;
constexpr USHORT PROGRESS_DISK = 1606;
constexpr USHORT PROGRESS_FLAG = 1607;
constexpr USHORT PROGRESS_BALLOON = 1608;
constexpr USHORT PROGRESS_NAME = 1609;
constexpr USHORT PROGRESS_IMAGE = 1610;  // "Image...": the image file for this step, on an image-file drive

// Dialog 1700 has only DID_OK ("Abandon Ship") and DID_CANCEL.

// Dialog 1800, the drives (Settings > Drives).
constexpr USHORT DRIVES_LIST = 1801;         // one row per drive letter
constexpr USHORT DRIVES_ADD = 1802;
constexpr USHORT DRIVES_REMOVE = 1803;
constexpr USHORT DRIVES_KIND = 1804;         // combo box: None, Floppy drive ... Folder of images
constexpr USHORT DRIVES_PATH = 1805;         // the device, image file or folder
constexpr USHORT DRIVES_BROWSE = 1806;
constexpr USHORT DRIVES_OPEN_FOLDER = 1807;
constexpr USHORT DRIVES_VERIFY = 1808;
constexpr USHORT DRIVES_DETECTED = 1809;     // the floppy drives found now
constexpr USHORT DRIVES_DETECT = 1810;
constexpr USHORT DRIVES_USE = 1811;          // the detected drive for the chosen letter
constexpr USHORT DRIVES_FOUND_NOTES = 1812;  // what detection did not find, in words
constexpr USHORT DRIVES_WORDS = 1813;        // what stands behind the letter, and its problems
constexpr USHORT DRIVES_HELP = 1814;
constexpr USHORT DRIVES_RESCUE = 1815;       // check box: bad sectors filled in, the read goes on
constexpr USHORT DRIVES_RETRIES = 1816;      // spin button: tries of a bad sector after the first

// ---------------------------------------------------------------------------
// Pictures. The about-box icon and the progress dialog's picture and flag
// share their ids with the statics that show them.

constexpr USHORT ICON_APP = ID_MAINWINDOW;
constexpr USHORT PTR_APP = ID_APPPOINTER;
constexpr USHORT ICON_ABOUT = ABOUT_ICON;
constexpr USHORT ICON_FLOPPY_LEFT = STYPE_ICON_LEFT;
constexpr USHORT ICON_FLOPPY_RIGHT = STYPE_ICON_RIGHT;
constexpr USHORT ICON_SHIP_LEFT = PCLASS_ICON_LEFT;
constexpr USHORT ICON_SHIP_RIGHT = PCLASS_ICON_RIGHT;
constexpr USHORT BMP_PIRATE = PROGRESS_PICTURE;
constexpr USHORT PTR_FLAG = PROGRESS_FLAG;

// ---------------------------------------------------------------------------
// Strings

// Data-file keywords, numbered as ParseKeywordLine returns them.
constexpr USHORT STR_KEY_VERSION = 1;
constexpr USHORT STR_KEY_DISKTYPES = 2;
constexpr USHORT STR_KEY_CLASSES = 3;
constexpr USHORT STR_KEY_SOFTWARETYPES = 4;
constexpr USHORT STR_KEY_BLANKS = 5;
constexpr USHORT STR_KEY_NUMENTRYS = 6;
constexpr USHORT STR_KEY_SOFTWARE = 7;
constexpr USHORT STR_KEY_LABEL = 8;
constexpr USHORT STR_KEY_FIRST = STR_KEY_VERSION;
constexpr USHORT STR_KEY_LAST = STR_KEY_LABEL;

constexpr USHORT STR_UNKNOWN = 9;

// Definitions of the default catalogue, first and last of each run.
constexpr USHORT STR_DISKTYPE_FIRST = 10;      // "3½" DD" ... "CD-ROM"
constexpr USHORT STR_DISKTYPE_LAST = 14;
constexpr USHORT STR_PIRACYCLASS_FIRST = 16;   // "Admiral" ... "Landlover"
constexpr USHORT STR_PIRACYCLASS_LAST = 23;
constexpr USHORT STR_SOFTWARETYPE_FIRST = 24;  // "Action Game" ... "Word Processor"
constexpr USHORT STR_SOFTWARETYPE_LAST = 40;

// The fixed name tables.
constexpr USHORT STR_OS_FIRST = 51;            // "DOS", "Windows", "OS/2", "Other"
constexpr USHORT STR_OS_LAST = 54;
constexpr USHORT STR_MODERN = 55;
constexpr USHORT STR_OBSOLETE = 56;
constexpr USHORT STR_PROTECTION_FIRST = 58;    // "None", "Protected", "Cracked"
constexpr USHORT STR_PROTECTION_LAST = 60;

constexpr USHORT STR_APPNAME = 90;
constexpr USHORT STR_FILEVERSION = 91;
constexpr USHORT STR_FILESIGNATURE = 92;
constexpr USHORT STR_DATAFILE = 93;

// The filter line: its label, and the main window's title while it filters
// (the product name, the entries shown, all entries).
constexpr USHORT STR_FILTER_LABEL = 85;
constexpr USHORT STR_FILTER_TITLE = 86;

// Message n (1 to 31): caption STR_MESSAGE_CAPTION + n, text STR_MESSAGE_TEXT + n.
constexpr USHORT STR_MESSAGE_CAPTION = 100;
constexpr USHORT STR_MESSAGE_TEXT = 150;
constexpr USHORT MESSAGE_COUNT = 31;

// ---------------------------------------------------------------------------
// Help

constexpr USHORT HELPTABLE_MAIN = 4100;
constexpr USHORT HELPSUB_MAIN = 4110;             // main frame and details view
constexpr USHORT HELPSUB_SOFTWARE_ENTRY = 4111;
constexpr USHORT HELPSUB_SOFTWARE_TYPES = 4112;
constexpr USHORT HELPSUB_PIRACY_CLASSES = 4113;
constexpr USHORT HELPSUB_DISK_TYPES = 4114;
constexpr USHORT HELPSUB_SORT = 4115;
constexpr USHORT HELPSUB_COLORS = 4116;
constexpr USHORT HELPSUB_BLANKS = 4117;
constexpr USHORT HELPSUB_COPY_SETUP = 4118;
constexpr USHORT HELPSUB_COPY_PROGRESS = 4119;
constexpr USHORT HELPSUB_DRIVES = 4120;

// The one panel the program asks for by number: the Font command's, shown
// when the font dialog's Help button is pressed.
constexpr USHORT HELP_PANEL_FONT = 4021;

// Display > Filter... and the filter line's entry.
constexpr USHORT HELP_PANEL_FILTER = 4033;
constexpr USHORT HELP_PANEL_FILTERFIELD = 4034;
