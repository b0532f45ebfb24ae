// What stands behind a drive letter, in words the user reads: shared by the
// Drives dialog, the disk-type editor and the copy dialog.
#pragma once

#include <string>

// A path with the home folder written as "~": "~/.local/share/brinekeg/drives/A".
std::string HomeShortened(const std::string& path);

// "A: folder ~/.local/share/brinekeg/drives/A (blank disks 1.44M)", or
// "C: no drive" for a letter without one. In code page 437.
std::string DriveLetterWords(char letter);

// Counts the diskette drives again (floppyCount), after the drives changed.
void RecountDrives();
