// The Pirate command: every disk of the selected entry copied as often as
// the user asks, with the blank stock checked before and deducted after.
#pragma once

#include "platform/pm/types.h"

// view: the details view, which also owns the two copy dialogs. Returns 0
// when the command ran (it has told the user everything itself), or the
// number of the message the caller shows: 17 with no entry selected, 16 for
// an entry that cannot be copied.
ULONG PirateSoftware(HWND view);
