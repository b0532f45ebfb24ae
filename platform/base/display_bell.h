// The display's bell, once a drawing back end that has one is up. The
// control-program beep rings it in preference to the terminal's; the window
// layer sets it, since neither service may include the other.
#pragma once

namespace platform {

// Rings the display's bell; false when it could not.
using DisplayBell = bool (*)();

// Returns the bell it replaces, so that a test can put it back.
DisplayBell setDisplayBell(DisplayBell bell);

// false when no bell is set or it could not ring.
bool ringDisplayBell();

}  // namespace platform
