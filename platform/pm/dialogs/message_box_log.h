// A record of every message box shown, for the automation that tests use to
// read back what the user was told and asked. Safe from any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/pm/types.h"

namespace pm {

struct MessageBoxRecord {
    std::uint64_t serial = 0;  // counts boxes from 1 in the order they were shown
    std::string caption;       // code page 437, as given
    std::string text;          // code page 437, as given
    ULONG style = 0;           // MB_* as given
    HWND owner = 0;            // the owner given
    ULONG windowId = 0;        // the window id given
    HWND box = 0;              // the box's window, 0 if it could not be shown
    bool answered = false;     // the box has gone
    ULONG result = 0;          // MBID_* it returned, once answered
};

// Every box so far, oldest first.
std::vector<MessageBoxRecord> messageBoxLog();
void clearMessageBoxLog();

// Waits until `condition` holds for the log, or `limit` passes; returns
// whether it held.
bool waitForMessageBoxLog(const std::function<bool(const std::vector<MessageBoxRecord>&)>& condition,
                          std::chrono::milliseconds limit);

// For WinMessageBox: a box is up (returns its serial), and it was answered.
std::uint64_t logMessageBoxShown(MessageBoxRecord record);
void logMessageBoxAnswered(std::uint64_t serial, ULONG result);

}  // namespace pm
