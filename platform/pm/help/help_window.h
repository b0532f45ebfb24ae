// The window that shows a help panel: a frame with a text view that scrolls
// the panel, its links drawn under the text, and Back and OK buttons, built
// from the layer's own windows. It keeps the panels it showed before, for
// Back (also Alt+Left and Backspace).
#pragma once

#include <cstddef>
#include <string>

#include "platform/pm/help/help_page.h"
#include "platform/pm/styles.h"
#include "platform/pm/types.h"

namespace pm {

// Ids of the help window's controls, children of its client.
constexpr USHORT helpWindowTextId = 100;  // the text view (WC_HELPTEXT)
constexpr USHORT helpWindowBackId = 102;
constexpr USHORT helpWindowOkId = static_cast<USHORT>(DID_OK);

// How many panels Back can go back through.
constexpr std::size_t helpWindowHistoryLength = 64;

// Who the window asks when a link is followed or F1 is pressed in it.
struct HelpWindowSetup {
    HWND instance = 0;      // gets HM_DISPLAY_HELP
    USHORT usingPanel = 0;  // how to use help; 0 when there is none
    std::string title;      // of a new window
};

// Shows page in frame if it is still a help window (the page it showed goes
// into its history, for Back), else in a new one owned by owner and centred
// on the screen; returns the frame, 0 if it could not be created. Being owned by the window that asked for help, the help window
// leads back to that window's help. Escape and OK close it.
HWND showHelpWindow(HWND frame, HWND owner, const HelpWindowSetup& setup, const HelpPage& page);

}  // namespace pm
