/*
 * Recomputes the menu's states from the shared catalogue counts and settings; nothing is
 * remembered, so it can be called after any change.
 */
#include "app/menu_state.h"

#include "catalog/catalog_state.h"
#include "catalog/definition_tables.h"
#include "platform/pm/pm.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"

namespace {
void setAttribute(HWND menu, USHORT item, USHORT attribute, bool on)
{
    // The first attribute is the mask of bits to change, the second their new value: 0 clears just
    // that bit.
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(item, TRUE), MPFROM2SHORT(attribute, on ? attribute : 0));
}
}  // namespace

void UpdateMenuState()
{
    HWND menu = WinWindowFromID(mainFrame, FID_MENU);
    bool noEntries = entryCount == 0;
    for (USHORT item : {IDM_DELETE, IDM_PIRATE, IDM_CHANGE})
        setAttribute(menu, item, MIA_DISABLED, noEntries);
    setAttribute(menu, IDM_BLANKS, MIA_DISABLED, definitionTables.diskTypeCount == 0);
    setAttribute(menu, IDM_DESCON, MIA_CHECKED, descriptionOn != 0);
}
