// The drive letters and the back ends they stand for. A letter that is not in
// the table names no drive: nothing but a configured drive can be opened.
#pragma once

#include <map>
#include <memory>

#include "platform/dos/drives/drive.h"

namespace dos::drives {

// The drive of a letter ('A' to 'Z'), or nullptr. The first use loads the
// table from the configuration and reports its problems on standard error.
std::shared_ptr<Drive> driveOf(char letter);
// The configured letters from A: on up to the first letter that is not:
// the drives the program can offer as A:, B: ...
ULONG DriveCountFromA();

// For tests and tools: replace the table, or one letter (nullptr removes it).
void SetDriveTable(std::map<char, std::shared_ptr<Drive>> drives);
void SetDrive(char letter, std::shared_ptr<Drive> drive);
// Load it again from the configuration.
void reloadDriveTable();

}  // namespace dos::drives
