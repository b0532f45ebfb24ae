// Dialog 200, the software entry dialog. Template order is the tab order.
#include "resources/Brinekeg.h"
#include "resources/dialog_frame.h"
#include "resources/resource_script.h"

namespace {

// ES_AUTOSCROLL lets the text run on past the visible width, which matters for the narrow Install
// and Run fields. The style sets no limit on the length.
constexpr ULONG FIELD = ES_AUTOSCROLL | ES_MARGIN | WS_TABSTOP | WS_VISIBLE;
// SPBS_READONLY stops the user typing, so the field can only show values the program has supplied,
// whether numbers or names.
constexpr ULONG SPIN = SPBS_MASTER | SPBS_READONLY | WS_TABSTOP | WS_VISIBLE;
// With CBS_DROPDOWNLIST the user can pick an entry but not type one. The height given to such a
// box includes the opened list: it spans y 40 to 83, while the closed field takes only the top of
// that. The open list therefore covers the Comments caption at 44 to 52, and a smaller height
// would shorten the list.
constexpr ULONG LIST = CBS_DROPDOWNLIST | CBS_COMPATIBLE | WS_TABSTOP | WS_VISIBLE;
// Has no WS_GROUP of its own; the items add it where a new group has to begin.
constexpr ULONG CAPTION = SS_TEXT | DT_CENTER | DT_VCENTER | WS_VISIBLE;

// WS_GROUP on Unknown opens the radio group and WS_GROUP on the Version caption closes it. Between
// the two, choosing one button clears the others, so a button put outside that run would not take
// part. The five ids must stay consecutive and in code-letter order: 'A' is 202, so 'D' is 202 + 3
// = 205, OS/2. WS_GROUP on Ok likewise starts a group of the three push buttons, among which the
// arrow keys move. Moving a row here changes the tab order even if its coordinates stay the same.
constexpr DialogItemResource items[] = {
    // class          text                   style                                                  x    y    cx   cy  id
    {WC_STATIC,      "Software data entry", CAPTION,                                                5, 181, 295,   8, -1},
    {WC_STATIC,      "Name:",               SS_TEXT | WS_VISIBLE,                                  23, 165,  26,   8, -1},
    {WC_ENTRYFIELD,  "",                    FIELD,                                                 58, 165, 155,   8, ENTRY_NAME},
    {WC_STATIC,      "Native",              SS_GROUPBOX | WS_VISIBLE,                             226, 118,  74,  72, -1},
    {WC_BUTTON,      "Unknown",             BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 236, 171, 51, 10, ENTRY_OS_UNKNOWN},
    {WC_BUTTON,      "DOS",                 BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE,         236, 159,  39,  10, ENTRY_OS_DOS},
    {WC_BUTTON,      "Windoze",             BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE,         236, 147,  51,  10, ENTRY_OS_WINDOZE},
    {WC_BUTTON,      "OS/2",                BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE,         236, 135,  36,  10, ENTRY_OS_OS2},
    {WC_BUTTON,      "Other",               BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE,         236, 123,  36,  10, ENTRY_OS_OTHER},
    {WC_STATIC,      "Version:",            SS_TEXT | WS_GROUP | WS_VISIBLE,                       15, 145,  35,   8, -1},
    {WC_ENTRYFIELD,  "",                    FIELD,                                                 58, 145,  47,   8, ENTRY_VERSION},
    {WC_STATIC,      "# of disks:",         SS_TEXT | WS_VISIBLE,                                 117, 145,  48,   8, -1},
    {WC_SPINBUTTON,  "",                    SPIN,                                                 172, 143,  42,  12, ENTRY_DISKCOUNT},
    {WC_STATIC,      "Install:",            SS_TEXT | WS_VISIBLE,                                   7, 121,  30,   8, -1},
    {WC_ENTRYFIELD,  "",                    FIELD,                                                 43, 121,  66,   8, ENTRY_INSTALL},
    {WC_STATIC,      "Run:",                SS_TEXT | WS_VISIBLE,                                 119, 121,  19,   8, -1},
    {WC_ENTRYFIELD,  "",                    FIELD,                                                145, 121,  66,   8, ENTRY_RUN},
    {WC_STATIC,      "Protection:",         SS_TEXT | WS_VISIBLE,                                   7, 100,  46,   8, -1},
    {WC_SPINBUTTON,  "",                    SPIN,                                                  58,  99,  85,  12, ENTRY_PROTECTION},
    {WC_BUTTON,      "Obsolete",            BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE,            183, 100,  49,  10, ENTRY_OBSOLETE},
    {WC_STATIC,      "Type of software",    CAPTION | WS_GROUP,                                     8,  84,  83,  11, -1},
    {WC_COMBOBOX,    "",                    LIST,                                                   8,  40,  84,  43, ENTRY_SOFTWARETYPE},
    {WC_STATIC,      "Disk format",         CAPTION,                                              109,  83,  83,  11, -1},
    {WC_COMBOBOX,    "",                    LIST,                                                 108,  40,  84,  43, ENTRY_DISKTYPE},
    {WC_STATIC,      "Piracy Class",        CAPTION,                                              211,  83,  83,  11, -1},
    {WC_COMBOBOX,    "",                    LIST,                                                 211,  40,  84,  43, ENTRY_PIRACYCLASS},
    {WC_STATIC,      "Comments",            CAPTION | WS_GROUP,                                     8,  44, 287,   8, -1},
    {WC_ENTRYFIELD,  "",                    FIELD,                                                 10,  31, 290,   8, ENTRY_COMMENT},
    {WC_BUTTON,      "~Ok",                 BS_PUSHBUTTON | BS_DEFAULT | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 30, 8, 40, 14, DID_OK},
    {WC_BUTTON,      "~Cancel",             BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,              133,   8,  40,  14, DID_CANCEL},
    {WC_BUTTON,      "~Help",               BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS | WS_TABSTOP | WS_VISIBLE, 229, 8, 40, 14, ENTRY_HELP},
};

}  // namespace

// The Native box reaches y 118 + 72 = 190 of the 195 units, so another row at the top needs a
// larger height and every y above the insertion raised.
constinit const DialogResource softwareEntryDialog = {
    DLG_SOFTWARE_ENTRY, "Brinekeg", DIALOG_FRAME_STYLE, DIALOG_FRAME_FLAGS, 73, 31, 309, 195, items};
