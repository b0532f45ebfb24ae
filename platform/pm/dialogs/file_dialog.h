// The standard file dialog (WinFileDlg): the caller fills a FILEDLG, the user
// picks a file to open, a file to write or a folder, and the record comes
// back with the choice. The layer keeps the dialog's state and decides what
// comes back; a drawing back end shows it with a file chooser of its toolkit
// and reports the user's choice with PmPostFileChoice and
// PmPostFileDialogButton.
#pragma once

#include <string>

#include "platform/pm/types.h"

// The longest path a FILEDLG holds, with its NUL.
constexpr ULONG CCHMAXPATH = 4096;

// FILEDLG.fl.
constexpr ULONG FDS_CENTER = 0x0001;         // centred on the parent
constexpr ULONG FDS_OPEN_DIALOG = 0x0100;    // a file that is there, to read
constexpr ULONG FDS_SAVEAS_DIALOG = 0x0200;  // a file to write, there or not yet
constexpr ULONG FDS_FOLDER_DIALOG = 0x0400;  // a folder that is there

struct FILEDLG {
    ULONG cbSize;  // sizeof(FILEDLG)
    ULONG fl;      // FDS_*: one of the three kinds, and FDS_CENTER
    LONG lReturn;  // out: DID_OK or DID_CANCEL
    PCSZ pszTitle;  // null: "Open", "Save As" or "Folder"
    // In: the file or folder to open on (a folder: its contents; a file: its
    // folder); out: the one chosen, absolute. The file system's own bytes,
    // not the program's code page.
    char szFullFile[CCHMAXPATH];
};

// Runs the dialog modally. Non-zero when it was shown and ended (lReturn
// tells how); 0 when it could not be made (no message queue, a bad record).
HWND WinFileDlg(HWND parent, HWND owner, FILEDLG* fileDialog);

// The id of the file dialog's frame.
constexpr USHORT PM_FILEDIALOG_ID = 0x7F20;

// Which choice a file dialog asks for.
enum class PmFileDialogKind {
    OpenFile,
    SaveFile,
    Folder,
};

// Hands the dialog the path the user chose and posts PMM_USERFILE. FALSE
// when hwnd is not a file dialog.
BOOL PmPostFileChoice(HWND fileDialog, const std::string& path);
// The user pressed the chooser's OK (DID_OK) or Cancel (DID_CANCEL).
BOOL PmPostFileDialogButton(HWND fileDialog, USHORT button);
