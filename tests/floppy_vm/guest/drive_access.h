// Opening a drive and asking for its medium's parameters the way the disk
// workers do, for tests that talk to the drive layer directly.
#pragma once

#include "platform/dos/devices.h"
#include "platform/dos/result_codes.h"

namespace floppy_vm {

// DosOpen of a drive name ("A:") with the workers' flags.
APIRET OpenDrive(PCSZ name, HFILE& handle);
// DSK_GETDEVICEPARAMS for the medium now in the drive.
APIRET QueryMediumParameters(HFILE handle, BIOSPARAMETERBLOCK& bpb);

}  // namespace floppy_vm
