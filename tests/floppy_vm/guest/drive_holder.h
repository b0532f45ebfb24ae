// Another process that holds a drive open, as a second copy of the program or
// any other user of the device would: the guest program started again with
// --hold-drive, opening the drive through DosOpen and keeping it until its
// holder lets go.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/dos/result_codes.h"

namespace floppy_vm {

class DriveHolder {
public:
    // Starts the process and waits (at most a few seconds) until it says
    // whether its open succeeded.
    explicit DriveHolder(const std::string& driveName);
    // Lets go of the drive and waits for the process to end.
    ~DriveHolder();
    DriveHolder(const DriveHolder&) = delete;
    DriveHolder& operator=(const DriveHolder&) = delete;

    // The holder's DosOpen result; ERROR_GEN_FAILURE if it never answered.
    APIRET openResult() const { return openResult_; }
    void release();

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    APIRET openResult_ = ERROR_GEN_FAILURE;
};

// The holder's side: the guest's main calls it for "--hold-drive NAME".
// Opens the drive, writes the result as a line to standard output and keeps
// the drive until standard input ends. Returns the process's exit status.
int HoldDriveUntilReleased(const char* driveName);

}  // namespace floppy_vm
