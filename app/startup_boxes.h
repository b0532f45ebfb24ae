// The boxes start-up shows beside the MessageCatalogue's, for troubles of
// the data file that the catalogue has no message for.
#pragma once

#include <string>

#include "platform/pm/types.h"

enum class StartupBox {
    DataFileUnreadable,  // there, but cannot be opened or read
    DataFileInUse,       // another instance has it open
    DataFolderUnusable,  // not there, and its folder cannot take it
};

// Shows the box, OK only, owned by `owner` (the desktop when 0), with the
// detail (the path and the system's reason) under the text.
void ShowStartupBox(StartupBox which, const std::string& detail, HWND owner);
