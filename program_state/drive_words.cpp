/*
 * Builds the display text for a drive letter from its device description, home folder shortened
 * and then converted to code page 437, and refreshes the shared floppy count.
 */
#include "program_state/drive_words.h"

#include "platform/base/cp437.h"
#include "platform/base/user_directories.h"
#include "platform/dos/devices.h"
#include "platform/dos/result_codes.h"
#include "program_state/shell_state.h"

std::string HomeShortened(const std::string& path)
{
    const std::string home = platform::homeDirectory();
    if (home.empty() || home == "/")
        return path;
    // The match may sit mid-string: with home /home/al, "folder /home/al/x" becomes "folder ~/x".
    // The added slash keeps /home/alice from matching.
    const std::size_t at = path.find(home + "/");
    if (at == std::string::npos)
        return path;
    return path.substr(0, at) + "~" + path.substr(at + home.size());
}

std::string DriveLetterWords(char letter)
{
    DRIVEINFO info{};
    if (DosQueryDriveInfo(letter, &info) != NO_ERROR)
        return std::string(1, letter) + ": no drive";
    const std::string words = HomeShortened(info.description);
    // A name the program's code page cannot show is shown as far as it can be.
    std::string shown = platform::utf8ToCp437(words).value_or(std::string());
    if (shown.empty())
        for (char c : words)
            shown.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
    return std::string(1, letter) + ": " + shown;
}

void RecountDrives()
{
    DosDevConfig(&floppyCount, DEVINFO_FLOPPY);
}
