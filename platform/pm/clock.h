// The window services' clock: milliseconds since an arbitrary start, the
// time that queued messages carry and that controls measure pauses with.
#pragma once

#include "platform/pm/types.h"

// Milliseconds on the window services' clock (wraps after 49 days; compare
// differences, never values).
ULONG WinGetCurrentTime(HAB hab);

namespace pm {

// For tests. Moves the clock on by ms without waiting, so that a pause has
// passed; the clock follows real time as well, unless stopped.
void advanceClock(ULONG ms);
// From stopClock until runClock only advanceClock moves the clock, so that
// a test measures exactly the pauses it makes.
void stopClock();
void runClock();

}  // namespace pm
