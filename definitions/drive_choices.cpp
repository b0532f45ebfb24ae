/*
 * Translates between stored drive letters and spin button positions, where a position is the
 * letter's distance from NO_DRIVE. The choices have to be offered before a letter is shown, and a
 * shown letter is read back only if the user has spun it.
 */
#include "definitions/drive_choices.h"

#include <algorithm>
#include <string>

#include "catalog/definition_tables.h"
#include "platform/pm/pm.h"
#include "program_state/drive_words.h"
#include "program_state/shell_state.h"

namespace {
PCSZ const kDriveChoices[DRIVE_CHOICE_COUNT] = {
    "-", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
};

LONG shownValue(HWND spin)
{
    LONG value = 0;
    // A buffer size of 0 asks for the position in the choice array, not its text.
    WinSendMsg(spin, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
    return value;
}
}  // namespace

void OfferDrives(HWND spin)
{
    // Two diskette drives give 3 choices: "-", "A" and "B".
    const LONG offered = std::min<LONG>(floppyCount + 1, DRIVE_CHOICE_COUNT);
    WinSendMsg(spin, SPBM_SETARRAY, MPFROMP(kDriveChoices), MPFROMLONG(static_cast<ULONG>(offered)));
}

void ShowDrive(HWND spin, char letter)
{
    const LONG value = static_cast<unsigned char>(letter) - static_cast<unsigned char>(NO_DRIVE);
    WinSendMsg(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(static_cast<ULONG>(value)), 0);
}

void ShowDriveWords(HWND words, HWND source, HWND target)
{
    if (floppyCount == 0) {
        WinSetWindowText(words, "No drives here: set them up in Settings > Drives.");
        return;
    }
    std::string text;
    const struct {
        const char* name;
        HWND spin;
    } shown[] = {{"Source ", source}, {"Target ", target}};
    for (const auto& [name, spin] : shown) {
        const LONG value = shownValue(spin);
        if (!text.empty())
            text += "\n";
        text += name + (value == 0 ? std::string("-: no drive") : DriveLetterWords(static_cast<char>(NO_DRIVE + value)));
    }
    WinSetWindowText(words, text.c_str());
}

char ChosenDrive(HWND spin, char stored, bool spun)
{
    // With two drives a stored 'C' is displayed as "B"; unspun, it stays 'C'.
    if (!spun)
        return stored;
    return static_cast<char>(NO_DRIVE + shownValue(spin));
}

bool IsUserSpin(USHORT notifyCode)
{
    // SPBN_CHANGE does not count, so a value set by ShowDrive is not taken for a choice.
    return notifyCode == SPBN_UPARROW || notifyCode == SPBN_DOWNARROW;
}
