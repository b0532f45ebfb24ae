// The settings kept in the user profile under the application name: the
// main window's rectangle and how the catalogue view looks.
#pragma once

#include "platform/pm/types.h"

constexpr ULONG kFontNameSizeBytes = 36;

extern RECTL windowRect;                       // screen coordinates, origin bottom left
extern char fontNameSize[kFontNameSizeBytes];  // "20.Helv", NUL-terminated; may be empty
extern char sortOrder;                         // 'A' to 'E'
extern LONG colorFore;                         // colour index
extern LONG colorBack;                         // colour index
extern ULONG descriptionOn;                    // 1: the description pane is shown

// Reads every setting, a missing or unreadable one taking its default, then
// places the window by default when no position is stored. Never fails.
void ReadSettings();
// Writes every setting; the rectangle only while the frame is neither
// minimised nor maximised.
BOOL SaveSettings();
