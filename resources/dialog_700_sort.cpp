// Dialog 700, the sort choice. The five radio buttons are one group; the
// fifth is 706 because 705 is the Help button.
#include "platform/pm/presparams.h"
#include "resources/Brinekeg.h"
#include "resources/dialog_frame.h"
#include "resources/resource_script.h"

namespace {

// Offers one choice out of five as radio buttons beside a column of push buttons, all held as
// constant data. Two font settings are attached to rows through the last column, and a shared
// style keeps the choices alike. Exclusivity comes from row order together with WS_GROUP, so rows
// cannot be moved freely. The font string is a point size, a dot and a face name, 24 points here.
constexpr PresParamResource promptFont[] = {{PP_FONTNAMESIZE, "24.Tms Rmn", 0}};
constexpr PresParamResource choiceFont[] = {{PP_FONTNAMESIZE, "20.Helv", 0}};

// An auto radio button checks itself and clears the others in its group without help from the
// dialog's code.
constexpr ULONG CHOICE = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;

// The choices' group opens at "by Name" and runs to the end of the table, so a control appended
// without WS_GROUP would join it. Rows step down by 23 (104, 81, 58, 35, 12) at height 22, which
// leaves one unit between them.
constexpr DialogItemResource items[] = {
    // class      text                               style                                                      x    y   cx   cy  id                    presentation
    {WC_STATIC,  "Please select a sorting method:", SS_TEXT | DT_CENTER | DT_VCENTER | WS_GROUP | WS_VISIBLE, 13, 134, 272,  20, -1,                   promptFont},
    {WC_BUTTON,  "~Ok",                             BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE,    224, 104,  40,  14, DID_OK},
    {WC_BUTTON,  "~Cancel",                         BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,                 224,  77,  40,  14, DID_CANCEL},
    {WC_BUTTON,  "~Help",                           BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS | WS_TABSTOP | WS_VISIBLE, 224, 50, 40, 14, SORT_HELP},
    {WC_BUTTON,  "by Name",                         CHOICE | WS_GROUP,                                        11, 104, 155,  22, SORT_BY_NAME,         choiceFont},
    {WC_BUTTON,  "by Piracy Class",                 CHOICE,                                                   11,  81, 155,  22, SORT_BY_PIRACYCLASS,  choiceFont},
    {WC_BUTTON,  "by Software Type",                CHOICE,                                                   11,  58, 155,  22, SORT_BY_SOFTWARETYPE, choiceFont},
    {WC_BUTTON,  "by Disk Type",                    CHOICE,                                                   11,  35, 155,  22, SORT_BY_DISKTYPE,     choiceFont},
    {WC_BUTTON,  "by Operating System",             CHOICE,                                                   11,  12, 192,  22, SORT_BY_OS,           choiceFont},
};

}  // namespace

constinit const DialogResource sortDialog = {
    DLG_SORT, "Brinekeg Software Sorting", DIALOG_FRAME_STYLE, DIALOG_FRAME_FLAGS, 109, 21, 293, 161, items};
