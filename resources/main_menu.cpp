// Menu 2000, the main window's action bar. "~" marks the mnemonic and the text
// after "\t" is the accelerator shown beside the item.
#include "platform/pm/messages.h"
#include "resources/Brinekeg.h"
#include "resources/resource_script.h"

namespace {

constexpr ULONG ITEM = MIS_TEXT;
constexpr ULONG SUBMENU = MIS_TEXT | MIS_SUBMENU;
// The help items are the frame's own help commands: the help manager answers
// them, not the main window.
constexpr ULONG HELPCOMMAND = MIS_TEXT | MIS_SYSCOMMAND;
constexpr MenuItemResource SEPARATOR = {0, nullptr, MIS_SEPARATOR, 0, {}};

constexpr MenuItemResource softwareItems[] = {
    {IDM_ADD, "~Add...\tCtrl Ins", ITEM, 0, {}},
    {IDM_DELETE, "~Delete...\tCtrl Del", ITEM, 0, {}},
    {IDM_CHANGE, "~Change...\tEnter", ITEM, 0, {}},
    SEPARATOR,
    {IDM_PIRATE, "~Pirate\t Alt-P", ITEM, 0, {}},
    SEPARATOR,
    {IDM_EXIT, "E~xit\t Alt-X", ITEM, 0, {}},
};

constexpr MenuItemResource settingsItems[] = {
    {IDM_COLOR, "~Color...", ITEM, 0, {}},
    {IDM_FONT, "~Font...", ITEM, 0, {}},
    {IDM_BLANKS, "~Blanks...", ITEM, 0, {}},
    {IDM_DRIVES, "D~rives...", ITEM, 0, {}},
};

constexpr MenuItemResource displayItems[] = {
    {IDM_SORT, "~Sort...", ITEM, 0, {}},
    {IDM_PRINT, "~Print...", ITEM, 0, {}},
    {IDM_DESCON, "~Desc On", ITEM, 0, {}},
    {IDM_FILTER, "~Filter...\tCtrl F", ITEM, 0, {}},
};

constexpr MenuItemResource defineItems[] = {
    {IDM_DISKTYPES, "~Disk Types", ITEM, 0, {}},
    {IDM_SOFTWARETYPES, "~Software", ITEM, 0, {}},
    {IDM_PIRACYCLASSES, "~Piracy Class", ITEM, 0, {}},
};

constexpr MenuItemResource helpItems[] = {
    {SC_HELPEXTENDED, "~Extended help...", HELPCOMMAND, 0, {}},
    {SC_HELPKEYS, "~Keys help...", HELPCOMMAND, 0, {}},
    {SC_HELPINDEX, "Help ~Index...", HELPCOMMAND, 0, {}},
    SEPARATOR,
    {IDM_ABOUT, "~About...", ITEM, 0, {}},
};

constexpr MenuItemResource actionBar[] = {
    {IDM_SOFTWARE, "S~oftware", SUBMENU, 0, softwareItems},
    {IDM_SETTINGS, "~Settings", SUBMENU, 0, settingsItems},
    {IDM_DISPLAY, "~Display", SUBMENU, 0, displayItems},
    {IDM_DEFINE, "D~efine", SUBMENU, 0, defineItems},
    {IDM_HELP, "~Help", SUBMENU | MIS_HELP, 0, helpItems},
};

}  // namespace

constinit const MenuResource mainMenu = {ID_MAINWINDOW, actionBar};
