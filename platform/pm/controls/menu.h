// The menu control (WC_MENU): a menu bar or system menu with its drop-down
// submenus, built from a MenuResource given as control data. The whole tree
// lives in one state; submenus are not windows of their own.
#pragma once

#include <string>
#include <vector>

#include "platform/pm/window_record.h"

namespace pm {

struct MenuItem {
    USHORT id = 0;                  // command id (or SC_* for MIS_SYSCOMMAND items)
    std::string text;               // "~" marks the mnemonic, "\t" starts the accelerator text
    ULONG style = 0;                // MIS_*
    USHORT attributes = 0;          // MIA_DISABLED, MIA_CHECKED, MIA_HILITED
    std::vector<MenuItem> submenu;  // the drop-down of a MIS_SUBMENU item
};

struct MenuState : ControlState {
    std::vector<MenuItem> items;  // top-level items, left to right
};

MRESULT MenuWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace pm
