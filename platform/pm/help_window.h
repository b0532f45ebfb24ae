// The window that shows a help panel: a frame with the panel's text and an
// OK button, built from the layer's own windows.
#pragma once

#include <string>

#include "platform/pm/styles.h"
#include "platform/pm/types.h"

namespace pm {

// Ids of the help window's client and its controls.
constexpr USHORT helpWindowTextId = 100;
constexpr USHORT helpWindowOkId = static_cast<USHORT>(DID_OK);

// Shows heading and text in frame if it is still a help window, else in a
// new one titled title, owned by owner and centred on the screen; returns
// the frame, 0 if it could not be created. Being owned by the window that
// asked for help, the help window leads back to that window's help.
HWND showHelpWindow(HWND frame, HWND owner, const std::string& title, const std::string& heading,
                    const std::string& text);

}  // namespace pm
