#include "duplicate/dialogs/copy_setup_dialog.h"

#include <cstdio>

#include "catalog/definition_tables.h"
#include "catalog/software_entry.h"
#include "platform/pm/pm.h"
#include "program_state/center_dialog.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"

namespace {

constexpr LONG kFewestCopies = 1;
constexpr LONG kMostCopies = 99;

// The dialog keeps the entry in its window word.
const SoftwareEntry& entryOf(HWND dialog)
{
    return *static_cast<const SoftwareEntry*>(WinQueryWindowPtr(dialog, QWL_USER));
}

void showUnsigned(HWND dialog, USHORT id, USHORT value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%u", unsigned{value});
    WinSetDlgItemText(dialog, id, text);
}

LONG copiesShown(HWND dialog)
{
    LONG value = 0;
    WinSendDlgItemMsg(dialog, SETUP_COPIES, SPBM_QUERYVALUE, MPFROMP(&value),
                      MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
    return value;
}

MRESULT onInit(HWND dialog, MPARAM mp2)
{
    // Help.
    if (helpInstance)
        WinAssociateHelpInstance(helpInstance, dialog);
    // Keep the entry.
    WinSetWindowPtr(dialog, QWL_USER, PVOIDFROMMP(mp2));
    const SoftwareEntry& entry = entryOf(dialog);
    // The entry's fields.
    WinSetDlgItemText(dialog, SETUP_NAME, entry.name);
    WinSetDlgItemText(dialog, SETUP_VERSION, entry.version);
    WinSetDlgItemText(dialog, SETUP_MEDIA, DiskTypeName(entry.diskType));
    showUnsigned(dialog, SETUP_PERCOPY, static_cast<USHORT>(entry.diskCount));
    // One copy to start with; the total follows from SPBN_CHANGE.
    WinSendDlgItemMsg(dialog, SETUP_COPIES, SPBM_SETLIMITS, MPFROMLONG(kMostCopies),
                      MPFROMLONG(kFewestCopies));
    WinSendDlgItemMsg(dialog, SETUP_COPIES, SPBM_SETCURRENTVALUE, MPFROMLONG(kFewestCopies), 0);
    // Over the main window.
    CenterDialog(dialog, mainFrame);
    return FALSE;
}

void showTotal(HWND dialog)
{
    const ULONG total = static_cast<ULONG>(copiesShown(dialog)) * entryOf(dialog).diskCount;
    showUnsigned(dialog, SETUP_TOTAL, static_cast<USHORT>(total));
}

}  // namespace

MRESULT CopySetupDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2)
{
    switch (message) {
    case WM_INITDLG:
        return onInit(dialog, mp2);
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == SETUP_COPIES && SHORT2FROMMP(mp1) == SPBN_CHANGE) {
            showTotal(dialog);
            return 0;
        }
        break;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            WinDismissDlg(dialog, static_cast<ULONG>(copiesShown(dialog)));
            return 0;
        case DID_CANCEL:
            WinDismissDlg(dialog, 0);
            return 0;
        }
        break;
    case WM_CLOSE:
        WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
        return 0;
    }
    return WinDefDlgProc(dialog, message, mp1, mp2);
}
