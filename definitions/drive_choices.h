// The drive choices of the disk-type editor's two read-only spin buttons:
// "-" (no drive), then "A", "B" ... one per configured diskette drive.
#pragma once

#include "platform/pm/types.h"

constexpr int DRIVE_CHOICE_COUNT = 27;  // "-" and "A" to "Z"

// Gives the spin button the first floppyCount + 1 choices.
void OfferDrives(HWND spin);

// Shows a drive letter ('@' as "-") and returns the value the spin button
// then shows: a letter beyond the choices shows the nearest one.
LONG ShowDrive(HWND spin, char letter);

// The drive to store: '@' + the value on display, or `stored` itself while
// the spin button still shows `shown`, so a letter the choices cannot show
// survives until the user spins that drive.
char ChosenDrive(HWND spin, char stored, LONG shown);

// Says under the spin buttons what stands behind the drives they show, and
// where the drives are set up when there are none.
void ShowDriveWords(HWND words, HWND source, HWND target);
