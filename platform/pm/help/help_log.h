// The record of help panels shown, for tests and automation.
#pragma once

#include <string>
#include <vector>

#include "platform/pm/types.h"

namespace pm {

struct HelpLogEntry {
    HWND instance = 0;   // the help instance that showed it
    USHORT panel = 0;    // the panel asked for
    bool found = false;  // the library holds the panel
    std::string title;   // the panel's title; empty when not found
};

// Every panel shown so far, oldest first (the most recent helpLogLimit).
std::vector<HelpLogEntry> helpLog();
void clearHelpLog();
void logHelpPanel(HelpLogEntry entry);

constexpr std::size_t helpLogLimit = 256;

}  // namespace pm
