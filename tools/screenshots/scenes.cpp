#include "tools/screenshots/scenes.h"

#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"

using automation::User;

namespace {
HWND mainWindow()
{
    return User::findTopLevel(ID_MAINWINDOW);
}

HWND detailsView()
{
    return WinWindowFromID(WinWindowFromID(mainWindow(), FID_CLIENT), ID_DETAILSVIEW);
}

// Opens a dialog of the main window's menu and waits for it.
HWND openDialog(User& user, USHORT menuItem, USHORT dialog)
{
    user.chooseMenuItem(mainWindow(), menuItem);
    HWND found = user.waitForTopLevel(dialog);
    user.waitForFocusIn(found);
    return found;
}

void cancel(User& user, HWND dialog)
{
    user.pressKey(VK_ESC);
    user.waitFor([&] { return !WinIsWindow(0, dialog); });
}
}  // namespace

std::vector<Scene> Scenes()
{
    return {
        {"message-13-no-help.png",
         [](User& user) { return user.waitForMessageBox().box; },
         [](User& user, HWND) { user.answerMessageBox(MBID_OK); }},
        {"main-window.png",
         [](User& user) {
             HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
             // The second row selected, with its comment in the description pane.
             user.chooseMenuItem(frame, IDM_DESCON);
             WinPostMsg(detailsView(), PMM_CNRSELECT, MPFROMLONG(1), 0);
             HWND pane = WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), ID_DESCRIPTIONPANE);
             user.waitFor([&] { return !User::textOf(pane).empty(); });
             return frame;
         },
         [](User& user, HWND frame) { user.chooseMenuItem(frame, IDM_DESCON); }},
        {"dialog-200-software-entry.png",
         [](User& user) {
             // Change on the selected row: the dialog filled in with its entry.
             WinPostMsg(detailsView(), PMM_CNRSELECT, MPFROMLONG(0), 0);
             return openDialog(user, IDM_CHANGE, DLG_SOFTWARE_ENTRY);
         },
         cancel},
        {"dialog-400-software-types.png",
         [](User& user) { return openDialog(user, IDM_SOFTWARETYPES, DLG_SOFTWARE_TYPES); },
         cancel},
        {"dialog-500-piracy-classes.png",
         [](User& user) { return openDialog(user, IDM_PIRACYCLASSES, DLG_PIRACY_CLASSES); },
         cancel},
        {"dialog-600-disk-types.png",
         // The first disk type selected, with its two drives.
         [](User& user) { return openDialog(user, IDM_DISKTYPES, DLG_DISK_TYPES); },
         cancel},
        {"dialog-900-blanks.png",
         [](User& user) { return openDialog(user, IDM_BLANKS, DLG_BLANKS); },
         cancel},
        {"dialog-700-sort.png",
         [](User& user) { return openDialog(user, IDM_SORT, DLG_SORT); },
         cancel},
        {"dialog-300-about.png",
         [](User& user) { return openDialog(user, IDM_ABOUT, DLG_ABOUT); },
         cancel},
    };
}
