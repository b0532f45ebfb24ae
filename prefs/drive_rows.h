// The rows of the Drives dialog: one per drive letter, with what the user
// chose for it, and the words that say what stands behind it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/drives/drive_config.h"

// The kinds in the order the Kind combo box lists them.
enum class RowKind {
    None,
    Floppy,
    UsbFloppy,
    ImageFile,
    Folder,
};
constexpr int ROW_KIND_COUNT = 5;

// The combo box's text of a kind: "None", "Floppy drive" ...
const char* RowKindText(RowKind kind);

struct DriveRow {
    char letter = 'A';
    RowKind kind = RowKind::None;
    std::string path;  // the file system's bytes, absolute when chosen
    bool verify = false;
    int retries = dos::drives::DefaultReadRetries;
    bool rescue = false;
    const dos::drives::StandardFormat* capacity = nullptr;  // a folder's blank disks, kept as read
    bool changed = false;  // the user set something: it is written as the dialog has it
};

// The rows of a configuration as read: its drives, and the letters whose
// sections were left out for a mistake, as rows without a kind.
std::vector<DriveRow> RowsOf(const dos::drives::DriveConfiguration& config);

// The setting a row stands for; nullopt for a row without a kind.
std::optional<dos::drives::DriveSetting> SettingOf(const DriveRow& row);

// The list box's line of a row: "A:  Image file  ~/disks/game.img". In
// code page 437.
std::string RowLine(const DriveRow& row);

// What stands behind the row in words, why a device cannot be opened and
// how to fix that, and the configuration's problems of its letter. In code
// page 437.
std::string RowWords(const DriveRow& row, const std::vector<dos::drives::DriveProblem>& problems);

// A path as the user typed it: "~/" from the home, made absolute; nullopt
// with the reason when it cannot be a drive's path.
std::optional<std::string> TypedPath(const std::string& typed, std::string* why);
