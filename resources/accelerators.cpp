// Accelerator table 2000 of the main window.
#include "platform/pm/messages.h"
#include "resources/Brinekeg.h"
#include "resources/resource_script.h"

namespace {

// Turns key presses in the main window into the same command ids its menu sends. Letters are
// listed in both cases because a character entry matches the exact character, so Caps Lock would
// otherwise disable the shortcut.
constexpr AccelResource entries[] = {
    // flags                          key        command
    {AF_VIRTUALKEY | AF_CONTROL,      VK_INSERT, IDM_ADD},
    {AF_VIRTUALKEY | AF_CONTROL,      VK_DELETE, IDM_DELETE},
    {AF_CHAR | AF_ALT,                'x',       IDM_EXIT},
    {AF_CHAR | AF_ALT,                'X',       IDM_EXIT},
    {AF_CHAR | AF_ALT,                'p',       IDM_PIRATE},
    {AF_CHAR | AF_ALT,                'P',       IDM_PIRATE},
    {AF_VIRTUALKEY | AF_SYSCOMMAND,   VK_F1,     SC_HELPEXTENDED},
    {AF_CHAR | AF_CONTROL,            'f',       IDM_FILTER},
    {AF_CHAR | AF_CONTROL,            'F',       IDM_FILTER},
};

}  // namespace

// The id must stay the one the frame and its menu use.
constinit const AccelTableResource mainAccelerators = {ID_MAINWINDOW, entries};
