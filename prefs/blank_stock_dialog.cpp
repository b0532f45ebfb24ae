#include "prefs/blank_stock_dialog.h"

#include "catalog/catalog_state.h"
#include "catalog/definition_tables.h"
#include "platform/pm/pm.h"
#include "program_state/center_dialog.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"

namespace {
constexpr LONG kLowest = 0;
constexpr LONG kHighest = 999;

// The working copy; it lives in the dialog's window word while it is open.
struct BlankStockState {
    LONG blankWork[MAX_DISKTYPES + 1] = {};  // by disk-type slot, 1 to diskTypeCount
    USHORT blankCurrent = 0;                 // the slot on display; 0: none yet
    bool spun = false;                       // the user has spun the count since the slot came up
};

BlankStockState* stateOf(HWND dialog)
{
    return static_cast<BlankStockState*>(WinQueryWindowPtr(dialog, QWL_USER));
}

// An arrow of the count's spin button, pressed by the user.
bool isUserSpin(USHORT notifyCode)
{
    return notifyCode == SPBN_UPARROW || notifyCode == SPBN_DOWNARROW;
}

LONG spinValue(HWND dialog)
{
    LONG value = 0;
    WinSendDlgItemMsg(dialog, BLANKS_COUNT, SPBM_QUERYVALUE, MPFROMP(&value),
                      MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
    return value;
}

// The count on display goes into the working copy once the user has spun
// it. A stored count beyond the spin button's limits shows as the nearest
// limit; it stays as it was until the user spins it, and any spin, even back
// to the count first shown, means the count shown.
void storeShown(HWND dialog, BlankStockState& s)
{
    if (s.blankCurrent == 0 || !s.spun)
        return;
    s.blankWork[s.blankCurrent] = spinValue(dialog);
}

void show(HWND dialog, BlankStockState& s, USHORT slot)
{
    s.blankCurrent = slot;
    WinSendDlgItemMsg(dialog, BLANKS_COUNT, SPBM_SETCURRENTVALUE,
                      MPFROMLONG(static_cast<ULONG>(s.blankWork[slot])), 0);
    s.spun = false;
}

MRESULT onInit(HWND dialog)
{
    auto* s = new BlankStockState;
    WinSetWindowPtr(dialog, QWL_USER, s);
    if (helpInstance)
        WinAssociateHelpInstance(helpInstance, dialog);
    WinSendDlgItemMsg(dialog, BLANKS_COUNT, SPBM_SETLIMITS, MPFROMLONG(kHighest), MPFROMLONG(kLowest));
    for (USHORT slot = 1; slot <= definitionTables.diskTypeCount; ++slot) {
        s->blankWork[slot] = definitionTables.diskTypes[slot].blankStock;
        WinSendDlgItemMsg(dialog, BLANKS_LIST, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                          MPFROMP(definitionTables.diskTypes[slot].name));
    }
    s->blankCurrent = 0;
    // Its selection notification shows slot 1.
    WinSendDlgItemMsg(dialog, BLANKS_LIST, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    CenterDialog(dialog, HWND_DESKTOP);
    return FALSE;
}

MRESULT onSelect(HWND dialog, BlankStockState& s)
{
    const auto index = static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(
        dialog, BLANKS_LIST, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0)));
    if (index < 0)
        return 0;  // nothing selected: the count on display stays where it belongs
    const auto slot = static_cast<USHORT>(index + 1);
    if (slot == s.blankCurrent)
        return 0;
    storeShown(dialog, s);
    show(dialog, s, slot);
    return 0;
}

void onOk(HWND dialog, BlankStockState& s)
{
    storeShown(dialog, s);
    for (USHORT slot = 1; slot <= definitionTables.diskTypeCount; ++slot)
        definitionTables.diskTypes[slot].blankStock = s.blankWork[slot];
    catalogDirty = 1;
    WinPostMsg(dialog, WM_CLOSE, 0, 0);
}

MRESULT onCommand(HWND dialog, BlankStockState& s, MPARAM mp1, MPARAM mp2)
{
    switch (SHORT1FROMMP(mp1)) {
    case DID_OK:
        onOk(dialog, s);
        return 0;
    case DID_CANCEL:
        WinPostMsg(dialog, WM_CLOSE, 0, 0);
        return 0;
    }
    return WinDefDlgProc(dialog, WM_COMMAND, mp1, mp2);
}
}  // namespace

MRESULT BlankStockDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2)
{
    if (message == WM_INITDLG)
        return onInit(dialog);
    BlankStockState* s = stateOf(dialog);
    if (!s)
        return WinDefDlgProc(dialog, message, mp1, mp2);
    switch (message) {
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == BLANKS_LIST && SHORT2FROMMP(mp1) == LN_SELECT)
            return onSelect(dialog, *s);
        if (SHORT1FROMMP(mp1) == BLANKS_COUNT && isUserSpin(SHORT2FROMMP(mp1)))
            s->spun = true;
        break;
    case WM_COMMAND:
        return onCommand(dialog, *s, mp1, mp2);
    case WM_DESTROY:
        delete s;
        WinSetWindowPtr(dialog, QWL_USER, nullptr);
        break;
    }
    return WinDefDlgProc(dialog, message, mp1, mp2);
}
