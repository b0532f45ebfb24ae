// Acting and looking as a user would, from a thread of the test's own: every
// action is a message posted to the window concerned, exactly what the
// drawing back end posts for real input, and every look reads the layer's
// state. Waits are bounded; a wait that runs out reports false or 0.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/pm/dialogs/file_dialog.h"
#include "platform/pm/dialogs/font_dialog.h"
#include "platform/pm/dialogs/message_box_log.h"
#include "platform/pm/keystroke.h"
#include "platform/pm/messages.h"
#include "platform/pm/types.h"

namespace automation {

using namespace std::chrono_literals;

// What a font dialog shows.
struct FontDialogLook {
    std::string face;     // the family with its style words ("Tms Rmn Italic"); "" for none
    FIXED pointSize = 0;  // 16.16
    std::string preview;
    bool helpButton = false;
};

// What a file dialog shows.
struct FileDialogLook {
    PmFileDialogKind kind = PmFileDialogKind::OpenFile;
    std::string path;  // what it opens on
};

class User {
public:
    // Connects the calling thread and gives it a message queue.
    explicit User(std::chrono::milliseconds patience = 10s);
    ~User();
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    // Waiting.
    bool waitFor(const std::function<bool()>& condition);
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit);
    // A visible top-level window (a frame or dialog) with this window id, or 0.
    HWND waitForTopLevel(USHORT id);
    // The focus window once it lies inside `topLevel`, or 0.
    HWND waitForFocusIn(HWND topLevel);

    // Looking.
    static HWND findTopLevel(USHORT id);  // visible ones only; 0 if none
    static std::string textOf(HWND hwnd);
    static std::string menuItemText(HWND frame, USHORT item);
    static USHORT menuItemAttributes(HWND frame, USHORT item, USHORT mask);
    // False when fontDialog is not one.
    static bool fontDialogLook(HWND fontDialog, FontDialogLook* look);
    static bool fileDialogLook(HWND fileDialog, FileDialogLook* look);

    // Acting.
    void click(HWND control);                  // a mouse click on it
    void pressButton(HWND dialog, USHORT id);  // click the dialog's button with this id
    void chooseItem(HWND list, SHORT index);   // click an item of a list box
    // A click on the item in its open menu, or the item picked with the keys.
    void chooseMenuItem(HWND frame, USHORT item, MenuPick how = MenuPick::Pointer);
    // A click on the title of a container's column (counted from 0, left to right).
    void clickColumnTitle(HWND container, int column);
    // F1 while the item is highlighted in its open menu.
    void askMenuItemHelp(HWND frame, USHORT item);
    // A key to the window that has the focus, exactly as the drawing back end
    // posts it for the keyboard: a character with the given KC_ALT / KC_CTRL /
    // KC_SHIFT flags, or a virtual key (VK_*).
    void typeCharacter(char c, USHORT modifiers = 0);
    void typeText(const std::string& text);
    void pressKey(USHORT virtualKey, USHORT modifiers = 0);
    static pm::Keystroke keystrokeOfCharacter(char c, USHORT modifiers = 0);
    static pm::Keystroke keystrokeOfKey(USHORT virtualKey, USHORT modifiers = 0);
    // The user stops for a while before the next action: the window
    // services' clock moves on by `length` at once, so what comes next is
    // posted that much later, and the test does not wait.
    void pause(std::chrono::milliseconds length);
    void closeWindow(HWND frame);  // the window manager's close button
    // The font dialog's chooser: a family, style and size picked; then its
    // OK, Cancel or Help (DID_HELP_BUTTON) button.
    void chooseFont(HWND fontDialog, const PmFontChoice& choice);
    void pressFontDialogButton(HWND fontDialog, USHORT button);
    // The file dialog's chooser: a path picked and OK pressed; or Cancel.
    void chooseFile(HWND fileDialog, const std::string& path);
    void cancelFileDialog(HWND fileDialog);

    // Message boxes: waits for the next box not yet answered and returns it
    // (serial 0 if none came); answering presses its button with that id.
    pm::MessageBoxRecord waitForMessageBox();
    bool answerMessageBox(ULONG mbid);

private:
    void pump();
    HAB hab_ = 0;
    HMQ hmq_ = 0;
    std::chrono::milliseconds patience_;
};

}  // namespace automation
