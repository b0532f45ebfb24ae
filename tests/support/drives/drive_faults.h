// Test drives that fail in one step: the faults the result tables are tried
// with, shared by the worker and the dialog tests.
#pragma once

#include "tests/support/drives/test_drive.h"

namespace drive_faults {

inline dos::drives::TestDriveFaults Open(APIRET rc)
{
    dos::drives::TestDriveFaults f;
    f.open = rc;
    return f;
}

inline dos::drives::TestDriveFaults Lock(APIRET rc)
{
    dos::drives::TestDriveFaults f;
    f.lock = rc;
    return f;
}

inline dos::drives::TestDriveFaults Parameters(APIRET rc)
{
    dos::drives::TestDriveFaults f;
    f.queryParameters = rc;
    return f;
}

inline dos::drives::TestDriveFaults Protected()
{
    dos::drives::TestDriveFaults f;
    f.writeProtection = dos::drives::WriteProtection::On;
    return f;
}

}  // namespace drive_faults
