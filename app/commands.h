// The menu and accelerator commands of the main window, by command id.
#pragma once

#include "platform/pm/types.h"

// Runs the command with this id; unknown ids do nothing.
void RunCommand(USHORT id);
