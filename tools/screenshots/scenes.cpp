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
        {"dialog-800-colors.png",
         [](User& user) {
             HWND dialog = openDialog(user, IDM_COLOR, DLG_COLORS);
             // Red on pale grey, picked from the keyboard: the first arrow
             // selects the first colour of a grid.
             for (USHORT key : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_TAB, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT,
                                VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT})
                 user.pressKey(key);
             HWND back = WinWindowFromID(dialog, COLOR_BACKGROUND);
             user.waitFor([&] { return WinSendMsg(back, VM_QUERYSELECTEDITEM, 0, 0) == MRFROM2SHORT(2, 8); });
             return dialog;
         },
         cancel},
        {"font-dialog.png",
         [](User& user) { return openDialog(user, IDM_FONT, PM_FONTDIALOG_ID); },
         cancel},
        {"dialog-700-sort.png",
         [](User& user) { return openDialog(user, IDM_SORT, DLG_SORT); },
         cancel},
        {"dialog-300-about.png",
         [](User& user) { return openDialog(user, IDM_ABOUT, DLG_ABOUT); },
         cancel},
    };
}
