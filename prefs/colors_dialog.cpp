/*
 * Runs a dialog in which two value sets offer colour indices and a pick recolours a sample. The
 * kGrids table ties each grid to its presentation parameter and its global setting, and the
 * handlers loop over it. WM_INITDLG fills the grids, selects the stored colours and colours the
 * sample; OK reads the selections back into the settings and applies them to detailsView. No
 * working copy is kept: until OK, a pending choice exists only as a grid's selection.
 */
#include "prefs/colors_dialog.h"

#include "platform/pm/pm.h"
#include "program_state/center_dialog.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"

namespace {
constexpr USHORT kRows = 2;
constexpr USHORT kColumns = 8;
constexpr LONG kColorCount = kRows * kColumns;

// The colour that a grid sets on the sample and, on OK, on the view.
struct Grid {
    USHORT id;
    ULONG presParam;
    // Points at the global itself, so a write through it changes the setting at once.
    LONG* setting;
};

const Grid kGrids[] = {
    {COLOR_FOREGROUND, PP_FOREGROUNDCOLORINDEX, &colorFore},
    {COLOR_BACKGROUND, PP_BACKGROUNDCOLORINDEX, &colorBack},
};

const Grid* gridOf(USHORT id)
{
    for (const Grid& g : kGrids)
        if (g.id == id)
            return &g;
    return nullptr;
}

// Rows and columns count from 1, indices from 0: row 2, column 3 gives 1 * 8 + 3 - 1 = 10.
LONG indexAt(USHORT row, USHORT column)
{
    return (row - 1) * kColumns + column - 1;
}

bool isGridIndex(LONG index)
{
    return index >= 0 && index < kColorCount;
}

// The index of the grid's selected item; false while none is selected.
bool selectedIndex(HWND dialog, USHORT grid, LONG* index)
{
    const MRESULT item = WinSendDlgItemMsg(dialog, grid, VM_QUERYSELECTEDITEM, 0, 0);
    const USHORT row = SHORT1FROMMR(item);
    const USHORT column = SHORT2FROMMR(item);
    // The range check below cannot replace this test: row 2 with column 0 would give index 7,
    // which looks valid.
    if (row == 0 || column == 0)
        return false;
    *index = indexAt(row, column);
    return isGridIndex(*index);
}

void fillGrids(HWND dialog)
{
    for (USHORT row = 1; row <= kRows; ++row)
        for (USHORT column = 1; column <= kColumns; ++column)
            for (const Grid& g : kGrids)
                WinSendDlgItemMsg(dialog, g.id, VM_SETITEM, MPFROM2SHORT(row, column),
                                  MPFROMLONG(indexAt(row, column)));
}

// A stored index that no grid offers (the defaults CLR_BLACK and CLR_WHITE
// among them) selects nothing.
void selectStoredColours(HWND dialog)
{
    for (const Grid& g : kGrids) {
        const LONG index = *g.setting;
        if (!isGridIndex(index))
            continue;
        // The inverse of indexAt: index 10 gives row 10 / 8 + 1 = 2 and column 10 - 8 + 1 = 3.
        const auto row = static_cast<USHORT>(index / kColumns + 1);
        const auto column = static_cast<USHORT>(index - (row - 1) * kColumns + 1);
        WinSendDlgItemMsg(dialog, g.id, VM_SELECTITEM, MPFROM2SHORT(row, column), 0);
    }
}

void setOnSample(HWND dialog, const Grid& grid, LONG index)
{
    WinSetPresParam(WinWindowFromID(dialog, COLOR_SAMPLE), grid.presParam, sizeof index, &index);
}

MRESULT onInit(HWND dialog)
{
    if (helpInstance)
        WinAssociateHelpInstance(helpInstance, dialog);
    fillGrids(dialog);
    selectStoredColours(dialog);
    // Done from the settings rather than the selections, so the sample is also right for a stored
    // colour that no grid offers.
    for (const Grid& g : kGrids)
        setOnSample(dialog, g, *g.setting);
    CenterDialog(dialog, HWND_DESKTOP);
    return FALSE;
}

// Only the sample follows a pick; the view waits for OK.
MRESULT onGridSelect(HWND dialog, const Grid& grid)
{
    LONG index = 0;
    if (selectedIndex(dialog, grid.id, &index))
        setOnSample(dialog, grid, index);
    return 0;
}

// A grid with no item selected keeps its colour.
void onOk(HWND dialog)
{
    for (const Grid& g : kGrids) {
        LONG index = 0;
        if (selectedIndex(dialog, g.id, &index))
            *g.setting = index;
    }
    // Runs after the settings are stored, since it sends the values they now hold; a grid without
    // a selection sends its old colour again.
    for (const Grid& g : kGrids)
        WinSetPresParam(detailsView, g.presParam, sizeof(LONG), g.setting);
    WinPostMsg(dialog, WM_CLOSE, 0, 0);
}
}  // namespace

MRESULT ColorDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2)
{
    switch (message) {
    case WM_INITDLG:
        return onInit(dialog);
    case WM_CONTROL:
        // Notifications from controls outside kGrids find no grid and go on to WinDefDlgProc.
        if (SHORT2FROMMP(mp1) == VN_SELECT)
            if (const Grid* grid = gridOf(SHORT1FROMMP(mp1)))
                return onGridSelect(dialog, *grid);
        break;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            onOk(dialog);
            return 0;
        case DID_CANCEL:
            WinPostMsg(dialog, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    }
    return WinDefDlgProc(dialog, message, mp1, mp2);
}
