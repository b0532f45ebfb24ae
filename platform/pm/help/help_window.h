// The window that shows a help panel: a frame with the panel's text, a list
// of the panels it links to and an OK button, built from the layer's own
// windows.
#pragma once

#include <string>
#include <vector>

#include "platform/pm/styles.h"
#include "platform/pm/types.h"

namespace pm {

// Ids of the help window's controls, children of its client.
constexpr USHORT helpWindowTextId = 100;
constexpr USHORT helpWindowLinksId = 101;
constexpr USHORT helpWindowOkId = static_cast<USHORT>(DID_OK);

// The face the text of a panel that keeps its columns is drawn in.
constexpr const char* helpFixedPitchFont = "10.Courier";

struct HelpLink {
    USHORT panel = 0;
    std::string title;
};

// One panel as the window shows it.
struct HelpPage {
    std::string heading;
    std::string text;
    bool fixedPitch = false;
    std::vector<HelpLink> links;  // shown in this order; Enter or a click opens one
};

// Who the window asks when a link is followed or F1 is pressed in it.
struct HelpWindowSetup {
    HWND instance = 0;      // gets HM_DISPLAY_HELP
    USHORT usingPanel = 0;  // how to use help; 0 when there is none
    std::string title;      // of a new window
};

// Shows page in frame if it is still a help window, else in a new one owned
// by owner and centred on the screen; returns the frame, 0 if it could not
// be created. Being owned by the window that asked for help, the help window
// leads back to that window's help. Escape and OK close it.
HWND showHelpWindow(HWND frame, HWND owner, const HelpWindowSetup& setup, const HelpPage& page);

}  // namespace pm
