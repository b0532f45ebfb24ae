#include "prefs/sort_dialog.h"

#include "catalog/sort_columns.h"
#include "platform/pm/pm.h"
#include "program_state/center_dialog.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"

namespace {
struct SortChoice {
    char order;
    USHORT button;
};

// In group order: the checked button's index in the group is order - 'A'.
constexpr SortChoice kChoices[] = {
    {'A', SORT_BY_NAME},     {'B', SORT_BY_PIRACYCLASS}, {'C', SORT_BY_SOFTWARETYPE},
    {'D', SORT_BY_DISKTYPE}, {'E', SORT_BY_OS},
};

MRESULT onInit(HWND dialog)
{
    for (const SortChoice& c : kChoices)
        if (c.order == sortOrder)
            WinSendDlgItemMsg(dialog, c.button, BM_SETCHECK, MPFROMSHORT(1), 0);
    CenterDialog(dialog, HWND_DESKTOP);
    if (helpInstance)
        WinAssociateHelpInstance(helpInstance, dialog);
    return FALSE;
}

void onOk(HWND dialog)
{
    auto index =
        static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(dialog, SORT_BY_NAME, BM_QUERYCHECKINDEX, 0, 0)));
    // With no button checked (a stored order outside the five) nothing was chosen.
    if (index < 0)
        return;
    // Posted, so the view re-sorts after the dialog has gone.
    ChooseSortOrder(detailsView, static_cast<char>('A' + index));
}
}  // namespace

MRESULT SortDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2)
{
    switch (message) {
    case WM_INITDLG:
        return onInit(dialog);
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_OK)
            onOk(dialog);
        break;
    }
    return WinDefDlgProc(dialog, message, mp1, mp2);
}
