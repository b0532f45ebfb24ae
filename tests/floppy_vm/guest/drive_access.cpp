/*
 * Thin wrappers over DosOpen and DosDevIOCtl that return the result code unchanged, so a test can
 * check for a particular error.
 */
#include "tests/floppy_vm/guest/drive_access.h"

namespace floppy_vm {

APIRET OpenDrive(PCSZ name, HFILE& handle)
{
    ULONG action = 0;
    handle = 0;
    // OPEN_SHARE_DENYREADWRITE makes the open exclusive, which the drive-in-use tests depend on.
    return DosOpen(name, &handle, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
                   OPEN_FLAGS_DASD | OPEN_FLAGS_WRITE_THROUGH | OPEN_FLAGS_FAIL_ON_ERROR |
                       OPEN_FLAGS_NOINHERIT | OPEN_SHARE_DENYREADWRITE | OPEN_ACCESS_READWRITE,
                   nullptr);
}

APIRET QueryMediumParameters(HFILE handle, BIOSPARAMETERBLOCK& bpb)
{
    BYTE command = DEVPARAMS_MEDIUM;
    ULONG paramsLength = 1;
    ULONG dataLength = 0;
    return DosDevIOCtl(handle, IOCTL_DISK, DSK_GETDEVICEPARAMS, &command, 1, &paramsLength, &bpb, sizeof bpb,
                       &dataLength);
}

}  // namespace floppy_vm
