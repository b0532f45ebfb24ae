// Showing a folder in the desktop's file manager, and the record of every
// folder the program asked to show, which tests read.
#pragma once

#include <string>
#include <vector>

#include "platform/pm/types.h"

// Asks the desktop to show the folder; FALSE when there is no desktop to ask.
BOOL PmOpenFolder(const std::string& path);

namespace pm {
// Every folder asked for since the process started, in order.
std::vector<std::string> foldersOpened();
}  // namespace pm
