// The beep: sounded by the display's bell once a display is open, else on the
// controlling terminal where there is one, and remembered so that a test can
// tell which beep was asked for.
#pragma once

#include "platform/base/types.h"

// Frequency 37 to 32767 Hz, else ERROR_INVALID_FREQUENCY. Returns after
// `duration` milliseconds, as the platform's beep does.
APIRET DosBeep(ULONG frequency, ULONG duration);

namespace dos {

struct BeepRecord {
    ULONG frequency = 0;  // of the last beep, Hz
    ULONG duration = 0;   // of the last beep, ms
    ULONG count = 0;      // beeps sounded since start (or since the last reset)
};
BeepRecord LastBeep();
void ResetBeepRecord();

enum class BeepSound {
    Audible,
    Silent
};
// Tests keep the terminal quiet; the record is kept either way.
void setBeepSound(BeepSound sound);

}  // namespace dos
