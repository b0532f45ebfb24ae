// Linux's errors, as the device drivers and the file system give them, turned
// into the platform's result codes. One table for every back end; the same
// error may mean different things to different requests (EIO is a read fault
// when reading and a write fault when writing).
#pragma once

#include "platform/base/types.h"

namespace dos::drives {

enum class DiskOperation {
    Open,
    Lock,
    QueryParameters,
    SetParameters,
    Read,
    Write,
    Format,
};

APIRET resultFromErrno(int error, DiskOperation operation);

}  // namespace dos::drives
