/*
 * Turns a menu or accelerator id into a call of one small handler, looked up in a table by
 * RunCommand. The handlers share the program's window handles and view settings, such as
 * detailsView and descriptionOn, and leave the real work to other modules. Adding, deleting,
 * switching the description and editing disk types also refresh the menu state, once the change
 * has been made.
 */
#include "app/commands.h"

#include "app/menu_state.h"
#include "catalog/filter_line.h"
#include "catalog/layout_client.h"
#include "definitions/define_editors.h"
#include "duplicate/dialogs/pirate_command.h"
#include "edit/software_commands.h"
#include "platform/pm/pm.h"
#include "prefs/about_box.h"
#include "prefs/blank_stock_dialog.h"
#include "prefs/colors_dialog.h"
#include "prefs/drives_dialog.h"
#include "prefs/sort_dialog.h"
#include "prefs/view_font.h"
#include "program_state/message_catalogue.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"

namespace {
void addCommand()
{
    AddSoftware(detailsView);
    UpdateMenuState();
    UpdateFilterTitle();
}

void deleteCommand()
{
    // Anything but Yes skips the deletion, yet the two refreshes below still run, with nothing
    // changed.
    if (ShowMessage(MSG_CONFIRM_DELETE_ENTRY, MB_YESNO | MB_ICONEXCLAMATION) == MBID_YES)
        DeleteSoftware(detailsView);
    UpdateMenuState();
    UpdateFilterTitle();
}

void changeCommand()
{
    ChangeSoftware(detailsView);
}

void pirateCommand()
{
    // The result doubles as a message id: zero means there is nothing to say, any other value is
    // shown as it is.
    if (const ULONG message = PirateSoftware(detailsView))
        ShowMessage(message, MB_ICONEXCLAMATION);
}

void exitCommand()
{
    // Posted, not sent, so this handler has returned before MainWindowProc starts closing, where a
    // changed catalogue is saved.
    WinPostMsg(mainClient, WM_CLOSE, 0, 0);
}

void printCommand()
{
    ShowMessage(MSG_NO_PRINT, MB_ICONASTERISK);
}

void descriptionOnCommand()
{
    // Any nonzero value becomes 0, so the flag is 0 or 1 afterwards.
    descriptionOn = descriptionOn == 0 ? 1 : 0;
    UpdateMenuState();
    LayoutClient(paneLineHeight);
}

void filterCommand()
{
    ShowFilterLine();
}

// Every dialog of the menu: parent the desktop, owner the main frame.
void runDialog(PFNWP proc, ULONG id)
{
    WinDlgBox(HWND_DESKTOP, mainFrame, proc, NULLHANDLE, id, nullptr);
}

void colorCommand()
{
    runDialog(ColorDlgProc, DLG_COLORS);
}

void fontCommand()
{
    ChooseViewFont(mainClient);
}

void sortCommand()
{
    runDialog(SortDlgProc, DLG_SORT);
}

void aboutCommand()
{
    runDialog(AboutDlgProc, DLG_ABOUT);
}

void blanksCommand()
{
    runDialog(BlankStockDlgProc, DLG_BLANKS);
}

void drivesCommand()
{
    runDialog(DrivesDlgProc, DLG_DRIVES);
}

// Settings > Blanks follows whether any disk type is left.
void diskTypesCommand()
{
    runDialog(DiskTypesDlgProc, DLG_DISK_TYPES);
    // WinDlgBox returns only when the dialog is dismissed, so this sees the disk types as the user
    // left them.
    UpdateMenuState();
}

void softwareTypesCommand()
{
    runDialog(SoftwareTypesDlgProc, DLG_SOFTWARE_TYPES);
}

void piracyClassesCommand()
{
    runDialog(PiracyClassesDlgProc, DLG_PIRACY_CLASSES);
}

struct Command {
    USHORT id;
    void (*run)();
};

// Keep each id to one row: the search stops at the first match, so a second row with that id would
// never run.
const Command kCommands[] = {
    {IDM_ADD, addCommand},
    {IDM_DELETE, deleteCommand},
    {IDM_CHANGE, changeCommand},
    {IDM_PIRATE, pirateCommand},
    {IDM_EXIT, exitCommand},
    {IDM_BLANKS, blanksCommand},
    {IDM_DRIVES, drivesCommand},
    {IDM_COLOR, colorCommand},
    {IDM_FONT, fontCommand},
    {IDM_PRINT, printCommand},
    {IDM_SORT, sortCommand},
    {IDM_DESCON, descriptionOnCommand},
    {IDM_FILTER, filterCommand},
    {IDM_DISKTYPES, diskTypesCommand},
    {IDM_SOFTWARETYPES, softwareTypesCommand},
    {IDM_PIRACYCLASSES, piracyClassesCommand},
    {IDM_ABOUT, aboutCommand},
};
}  // namespace

void RunCommand(USHORT id)
{
    for (const Command& c : kCommands) {
        if (c.id == id) {
            c.run();
            return;
        }
    }
}
