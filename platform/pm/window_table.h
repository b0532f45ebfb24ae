// The table of window records and the desktop's own record.
#pragma once

#include <memory>

#include "platform/pm/window_record.h"

namespace pm {

// Adds a record and gives it a fresh handle. Call under windowLock().
Window* addWindow(std::unique_ptr<Window> window);
// Removes a record. Call under windowLock().
void removeWindow(HWND hwnd);
// Every window owned by the queue, for destroying them with it.
std::vector<HWND> windowsOfQueue(const MessageQueue* queue);
// Makes the desktop and object windows exist (after the back end is up).
void ensureDesktop();

}  // namespace pm
