#include "tools/screenshots/scenes.h"

#include <functional>
#include <cstdio>
#include <memory>
#include <string>
#include <string>

#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/standard_formats.h"
#include "platform/pm/help/help_text_view.h"
#include "platform/pm/help/help_window.h"
#include "platform/pm/pm.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"
#include "tests/support/drives/test_drive.h"

using automation::User;
using namespace dos::drives;

namespace {
// Shared with the drive table, so faults set here act on drive B while the program is using it.
std::shared_ptr<TestDrive> copyTarget;
// The write stops here, halfway up the mast, until the copy is abandoned.
constexpr USHORT kHalfway = 40;

// Looked up afresh on each call, so no handle has to be kept between scenes.
HWND mainWindow()
{
    return User::findTopLevel(ID_MAINWINDOW);
}

HWND catalogueView()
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

// Waits until the window is gone, so the next scene does not start with this dialog still in
// front.
void cancel(User& user, HWND dialog)
{
    user.pressKey(VK_ESC);
    user.waitFor([&] { return !WinIsWindow(0, dialog); });
}

// The same button carries each stage of the copy, so its caption together with its enabled state
// tells which stage is ready to start. The tilde marks the mnemonic and is part of the text
// compared.
bool actionIs(HWND dialog, const char* text)
{
    const HWND action = WinWindowFromID(dialog, DID_OK);
    return WinIsWindowEnabled(action) && User::textOf(action) == text;
}

// Pirate on the first row (a four-disk package on drives A and B), two copies.
HWND showCopySetup(User& user)
{
    // Posted, not sent: the user's thread goes on at once and the program handles the selection in
    // its own message loop.
    WinPostMsg(catalogueView(), PMM_CNRSELECT, MPFROMLONG(0), 0);
    HWND setup = openDialog(user, IDM_PIRATE, DLG_COPY_SETUP);
    user.pressKey(VK_UP);
    // Four disks times two copies make 8, so this total shows that the Up key has taken effect
    // before the picture is taken.
    user.waitFor([&] { return User::textOf(WinWindowFromID(setup, SETUP_TOTAL)) == "8"; });
    return setup;
}

// The original read, the first copy being written, held halfway.
HWND showCopyProgress(User& user)
{
    // The gate is in place before either button is pressed, so the write cannot run past track 40
    // before there is anything to hold it.
    auto gate = std::make_shared<TrackGate>(kHalfway, 0, stopEvent);
    TestDriveFaults faults;
    faults.gate = gate;
    copyTarget->setFaults(faults);
    HWND progress = user.waitForTopLevel(DLG_COPY_PROGRESS);
    user.waitFor([&] { return actionIs(progress, "~Read"); });
    user.pressButton(progress, DID_OK);
    user.waitFor([&] { return actionIs(progress, "~Write"); });
    user.pressButton(progress, DID_OK);
    gate->waitUntilReached(std::chrono::seconds(10));
    // The drive reaches the track before the dialog shows it, so the displayed number is awaited
    // as well; otherwise the picture could show an earlier track.
    user.waitFor(
        [&] { return User::textOf(WinWindowFromID(progress, PROGRESS_TRACK)) == std::to_string(kHalfway); });
    return progress;
}

HWND showConfirmAbandon(User& user)
{
    // Takes over the dialog the progress scene left open, with the write still held at the gate.
    HWND progress = User::findTopLevel(DLG_COPY_PROGRESS);
    user.pressButton(progress, DID_CANCEL);
    HWND confirmation = user.waitForTopLevel(DLG_CONFIRM_ABANDON);
    user.waitForFocusIn(confirmation);
    return confirmation;
}

// "Abandon Ship", then Cancel at the prompt ends the run.
void abandonAndLeave(User& user, HWND confirmation)
{
    HWND progress = User::findTopLevel(DLG_COPY_PROGRESS);
    user.pressButton(confirmation, DID_OK);
    user.waitFor([&] { return actionIs(progress, "~Write"); });
    user.pressButton(progress, DID_CANCEL);
    user.waitFor([&] { return !WinIsWindow(0, progress); });
}
// Tab, one key at a time, until the control has the focus.
void tabTo(User& user, HWND dialog, USHORT id)
{
    const HWND target = WinWindowFromID(dialog, id);
    for (int i = 0; i < 30 && WinQueryFocus(HWND_DESKTOP) != target; ++i) {
        const HWND before = WinQueryFocus(HWND_DESKTOP);
        user.pressKey(VK_TAB);
        user.waitFor([&] { return WinQueryFocus(HWND_DESKTOP) != before; });
    }
}

// Settings > Drives with A: set to the kind at `kind` in the Kind box and
// the path typed in, from the keyboard.
std::function<HWND(User&)> showDrivesWithKind(int kind, std::string path)
{
    return [kind, path](User& user) {
        HWND dialog = openDialog(user, IDM_DRIVES, DLG_DRIVES);
        tabTo(user, dialog, DRIVES_KIND);
        user.pressKey(VK_HOME);
        for (int i = 0; i < kind; ++i)
            user.pressKey(VK_DOWN);
        HWND field = WinWindowFromID(dialog, DRIVES_PATH);
        if (!path.empty()) {
            tabTo(user, dialog, DRIVES_PATH);
            user.pressKey(VK_END);
            for (std::size_t i = User::textOf(field).size(); i > 0; --i)
                user.pressKey(VK_BACKSPACE);
            user.typeText(path);
            user.waitFor([&] { return User::textOf(field) == path; });
        }
        tabTo(user, dialog, DRIVES_LIST);
        return dialog;
    };
}


// The help window, as a user finds it: the visible frame with its title.
HWND helpWindow()
{
    HWND found = 0;
    const HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND hwnd = WinGetNextWindow(e))
        if (User::textOf(hwnd) == "Brinekeg Help" && WinIsWindowVisible(hwnd))
            found = hwnd;
    WinEndEnumWindows(e);
    return found;
}

HWND helpText()
{
    return WinWindowFromID(WinWindowFromID(helpWindow(), FID_CLIENT), pm::helpWindowTextId);
}

std::string helpHeading()
{
    const pm::HelpTextSnapshot view = pm::helpTextSnapshotOf(helpText());
    return view.layout.lines.empty() ? std::string() : view.layout.lines.front().text;
}

// The help window once it shows the panel with this title.
HWND waitForPanel(User& user, const std::string& title)
{
    if (user.waitFor([&] { return helpWindow() && helpHeading() == title; }))
        return helpWindow();
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    std::fprintf(stderr, "screenshots: the help window shows \"%s\", not \"%s\" (the focus on %lx, id %u, text %lx)\n",
                 helpHeading().c_str(), title.c_str(), static_cast<unsigned long>(focus),
                 WinQueryWindowUShort(focus, QWS_ID), static_cast<unsigned long>(helpText()));
    return 0;
}

// A click into the help text before typing, as a user makes sure of where
// the keys go: Qt's offscreen platform may hand the activation back to the
// main window once the help window is shown.
void clickIntoHelpText(User& user)
{
    const HWND text = helpText();
    user.click(text);
    user.waitFor([&] { return WinQueryFocus(HWND_DESKTOP) == text; });
}

void leaveHelpOpen(User&, HWND) {}

void closeHelp(User& user, HWND window)
{
    user.pressKey(VK_ESC);
    user.waitFor([&] { return !WinIsWindow(0, window); });
}
}  // namespace

void PrepareSceneDrives()
{
    // Both drives get the same medium parameters, so the copy has a target of the same format as
    // its source.
    const BIOSPARAMETERBLOCK medium = ParameterBlockOf(*FormatNamed("1.44M"));
    auto original = std::make_shared<TestDrive>(medium);
    copyTarget = std::make_shared<TestDrive>(medium);
    SetDriveTable({{'A', original}, {'B', copyTarget}});
}

std::vector<Scene> Scenes()
{
    return {
        {"message-13-no-help.png", [](User& user) { return user.waitForMessageBox().box; },
         [](User& user, HWND) { user.answerMessageBox(MBID_OK); }},
        {"main-window.png",
         [](User& user) {
             HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
             // The second row selected, with its comment in the description pane.
             user.chooseMenuItem(frame, IDM_DESCON);
             WinPostMsg(catalogueView(), PMM_CNRSELECT, MPFROMLONG(1), 0);
             HWND pane = WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), ID_DESCRIPTIONPANE);
             user.waitFor([&] { return !User::textOf(pane).empty(); });
             return frame;
         },
         [](User& user, HWND frame) { user.chooseMenuItem(frame, IDM_DESCON); }},
        {"main-window-filter.png",
         [](User& user) {
             // Display > Filter... with a word typed: two of the six entries shown.
             HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
             user.typeCharacter('f', KC_CTRL);
             user.waitFor(
                 [] { return WinQueryFocus(HWND_DESKTOP) == WinWindowFromID(mainClient, ID_FILTERFIELD); });
             user.typeText("ch");
             user.waitFor([&] { return User::textOf(frame) != "Brinekeg"; });
             return frame;
         },
         [](User& user, HWND) {
             user.pressKey(VK_ESC);
             user.waitFor([] { return WinQueryFocus(HWND_DESKTOP) == catalogueView(); });
         }},
        {"dialog-200-software-entry.png",
         [](User& user) {
             // Change on the selected row: the dialog filled in with its entry.
             WinPostMsg(catalogueView(), PMM_CNRSELECT, MPFROMLONG(0), 0);
             return openDialog(user, IDM_CHANGE, DLG_SOFTWARE_ENTRY);
         },
         cancel},
        {"dialog-400-software-types.png",
         [](User& user) { return openDialog(user, IDM_SOFTWARETYPES, DLG_SOFTWARE_TYPES); }, cancel},
        {"dialog-500-piracy-classes.png",
         [](User& user) { return openDialog(user, IDM_PIRACYCLASSES, DLG_PIRACY_CLASSES); }, cancel},
        {"dialog-600-disk-types.png",
         // The first disk type selected, with its two drives.
         [](User& user) { return openDialog(user, IDM_DISKTYPES, DLG_DISK_TYPES); }, cancel},
        {"dialog-900-blanks.png", [](User& user) { return openDialog(user, IDM_BLANKS, DLG_BLANKS); },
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
        {"font-dialog.png", [](User& user) { return openDialog(user, IDM_FONT, PM_FONTDIALOG_ID); }, cancel},
        {"dialog-700-sort.png", [](User& user) { return openDialog(user, IDM_SORT, DLG_SORT); }, cancel},
        {"dialog-300-about.png", [](User& user) { return openDialog(user, IDM_ABOUT, DLG_ABOUT); }, cancel},
        {"dialog-1500-copy-setup.png", showCopySetup, [](User& user, HWND) { user.pressKey(VK_ENTER); }},
        {"dialog-1600-copy-progress.png", showCopyProgress, [](User&, HWND) {}},
        {"dialog-1700-confirm-abandon.png", showConfirmAbandon, abandonAndLeave},
        {"dialog-1800-drives-none.png", showDrivesWithKind(0, ""), cancel},
        {"dialog-1800-drives-floppy.png", showDrivesWithKind(1, "/dev/fd0"), cancel},
        {"dialog-1800-drives-usb.png", showDrivesWithKind(2, "/dev/sdb"), cancel},
        {"dialog-1800-drives-image.png", showDrivesWithKind(3, "~/floppies/sea-chart-1.img"), cancel},
        {"dialog-1800-drives-folder.png", showDrivesWithKind(4, ""), cancel},
    };
}

std::vector<Scene> HelpScenes()
{
    return {
        // F1 on Software > Pirate: what a first copy needs.
        {"help-4013-pirate.png",
         [](User& user) {
             user.waitForFocusIn(user.waitForTopLevel(ID_MAINWINDOW));
             user.askMenuItemHelp(mainWindow(), IDM_PIRATE);
             return waitForPanel(user, "Software > Pirate");
         },
         leaveHelpOpen},
        // A click on its first link: the drives.
        {"help-4003-drives.png",
         [](User& user) {
             user.chooseItem(helpText(), 0);
             return waitForPanel(user, "Drives and disk images");
         },
         leaveHelpOpen},
        // A click on the Drives panel's link to the files.
        {"help-4004-files.png",
         [](User& user) {
             user.chooseItem(helpText(), 4);
             return waitForPanel(user, "Files Brinekeg keeps");
         },
         leaveHelpOpen},
        // Back: the Drives panel again, at the link followed, Back still leading to Pirate.
        {"help-back-after-link.png",
         [](User& user) {
             user.pressButton(WinWindowFromID(helpWindow(), FID_CLIENT), pm::helpWindowBackId);
             return waitForPanel(user, "Drives and disk images");
         },
         closeHelp},
        // Help > Keys help in a window of 480 by 300, scrolled to its end with End.
        {"help-4001-keys-scrolled-to-end.png",
         [](User& user) {
             user.chooseMenuItem(mainWindow(), SC_HELPKEYS);
             HWND window = waitForPanel(user, "Keys");
             if (!window)
                 return window;
             WinSetWindowPos(window, 0, 0, 0, 480, 300, SWP_SIZE);
             clickIntoHelpText(user);
             user.pressKey(VK_END);
             const HWND text = helpText();
             user.waitFor([&] {
                 const pm::HelpTextSnapshot view = pm::helpTextSnapshotOf(text);
                 return view.maxTop > 0 && view.top == view.maxTop;
             });
             return window;
         },
         closeHelp},
        // The Pirate panel in a narrow window: its paragraphs reflowed to the width.
        {"help-4013-pirate-narrow.png",
         [](User& user) {
             user.askMenuItemHelp(mainWindow(), IDM_PIRATE);
             HWND window = waitForPanel(user, "Software > Pirate");
             if (!window)
                 return window;
             WinSetWindowPos(window, 0, 0, 0, 320, 460, SWP_SIZE);
             const HWND text = helpText();
             user.waitFor([&] { return pm::helpTextSnapshotOf(text).maxTop > 0; });
             return window;
         },
         closeHelp},
    };
}
