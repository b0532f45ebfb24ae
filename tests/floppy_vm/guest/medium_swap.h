// Another disk put into a drive while the guest runs, as a user would change
// disks: the guest asks the host on its second serial port, and the host
// changes the emulated drive's medium and answers once it has.
#pragma once

#include <string>

namespace floppy_vm {

// Puts the medium the host knows as `image` into drive `drive` ('A' or 'B').
// False when the host did not answer within a few seconds.
bool SwapMedium(char drive, const std::string& image);

}  // namespace floppy_vm
