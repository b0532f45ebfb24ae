/*
 * Shows a start-up message box made of a fixed caption and text, picked from a table by kind,
 * followed by the caller's detail. OK is the only button, so no answer goes back to the caller.
 */
#include "app/startup_boxes.h"

#include <algorithm>
#include <iterator>

#include "platform/pm/dialogs/dialog.h"
#include "platform/pm/styles.h"
#include "platform/pm/win.h"

namespace {

struct BoxText {
    StartupBox which;
    PCSZ caption;
    PCSZ text;
};

constexpr BoxText boxTexts[] = {
    {StartupBox::DataFileUnreadable, "ARRGH!",
     "Cannot read software data file.  It stays in the hold untouched, but we cannot sail without it: "
     "Brinekeg closes."},
    {StartupBox::DataFileInUse, "Avast!",
     "Another crew already sails with this software data file!  One ship to a chart."},
    {StartupBox::DataFolderUnusable, "Avast!",
     "No harbour for the software data file!  Changes cannot be saved there on exit."},
};

}  // namespace

void ShowStartupBox(StartupBox which, const std::string& detail, HWND owner)
{
    const BoxText* box = std::find_if(std::begin(boxTexts), std::end(boxTexts),
                                      [&](const BoxText& b) { return b.which == which; });
    // A kind without a row in boxTexts shows nothing, so a new StartupBox value needs one there.
    if (box == std::end(boxTexts)) {
        return;
    }
    const std::string text = std::string(box->text) + "\n\n" + detail;
    // A null owner falls back to the desktop, which lets a box appear before the main window
    // exists.
    WinMessageBox(HWND_DESKTOP, owner ? owner : HWND_DESKTOP, text.c_str(), box->caption, 0,
                  MB_OK | MB_ICONEXCLAMATION);
}
