// The drive choices of the disk-type editor's two read-only spin buttons:
// "-" (no drive), then "A", "B" ... one per configured diskette drive.
#pragma once

#include "platform/pm/types.h"

constexpr int DRIVE_CHOICE_COUNT = 27;  // "-" and "A" to "Z"

// Gives the spin button the first floppyCount + 1 choices.
void OfferDrives(HWND spin);

// Shows a drive letter ('@' as "-"): a letter beyond the choices shows the
// nearest one.
void ShowDrive(HWND spin, char letter);

// The drive to store: '@' + the value on display once the user has spun
// that drive, else `stored` itself, so a letter the choices cannot show
// survives until the user spins it (and any spin, even back to the value
// shown, means the shown one).
char ChosenDrive(HWND spin, char stored, bool spun);

// Whether a WM_CONTROL code from a spin button is the user pressing one of
// its arrows (with the pointer or a key).
bool IsUserSpin(USHORT notifyCode);

// Says under the spin buttons what stands behind the drives they show, and
// where the drives are set up when there are none.
void ShowDriveWords(HWND words, HWND source, HWND target);
