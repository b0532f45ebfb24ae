// Accelerator tables: keystrokes that the active frame turns into commands.
#pragma once

#include "platform/pm/types.h"

namespace pm {

// If msg is a WM_CHAR that the accelerator table of the frame containing its
// window matches, rewrites it into the command (WM_COMMAND or WM_SYSCOMMAND,
// source CMDSRC_ACCELERATOR) addressed to that frame. Returns true if it did.
bool translateAccelerator(QMSG* msg);

}  // namespace pm
