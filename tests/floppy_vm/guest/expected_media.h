// The bytes the host gave each drive's medium, shipped in the guest's file
// system, so that what the workers read can be compared byte for byte.
#pragma once

#include <string>
#include <vector>

#include "platform/pm/types.h"

namespace floppy_vm {

// The original contents of drive A: or B: ('A' or 'B'); empty when the
// drive had no medium.
const std::vector<BYTE>& OriginalMedium(char drive);

// Where the first difference lies ("track 12, byte 300 of 9216"), or "none".
std::string FirstDifference(const BYTE* actual, const std::vector<BYTE>& expected, std::size_t trackBytes);

}  // namespace floppy_vm
