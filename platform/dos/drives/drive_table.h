// The drive letters and the back ends they stand for. A letter that is not in
// the table names no drive: nothing but a configured drive can be opened.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/drives/drive.h"
#include "platform/dos/drives/drive_config.h"

namespace dos::drives {

// The drive of a letter ('A' to 'Z'), or nullptr. The first use loads the
// table from the configuration and reports its problems on standard error.
std::shared_ptr<Drive> driveOf(char letter);
// The configured letters from A: on up to the first letter that is not:
// the drives the program can offer as A:, B: ...
ULONG DriveCountFromA();
// The setting a letter's drive was made from; nullopt for a letter without
// one (no drive, or a drive a test put in).
std::optional<DriveSetting> settingOf(char letter);
// The problems of the configuration the table was last loaded from, with
// one for a drive that follows a gap.
std::vector<DriveProblem> driveProblems();

// An image-file drive takes another image for a while, as a drive takes
// another disk: `path` stands behind the letter until it is taken back with
// an empty path. ERROR_INVALID_DRIVE for a letter that is no image-file drive.
APIRET SetDriveImage(char letter, const std::string& path);

// For tests and tools: replace the table, or one letter (nullptr removes it).
void SetDriveTable(std::map<char, std::shared_ptr<Drive>> drives);
void SetDrive(char letter, std::shared_ptr<Drive> drive);
// Load it again from the configuration.
void reloadDriveTable();
// Make the table from a configuration already read (the Drives dialog's).
void InstallDriveConfiguration(const DriveConfiguration& config);

}  // namespace dos::drives
