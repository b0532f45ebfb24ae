/*
 * Checks the flags and keeps the setting in one atomic, so threads can set and read it without a
 * lock.
 */
#include "platform/dos/hard_errors.h"

#include <atomic>

#include "platform/dos/result_codes.h"

namespace {

std::atomic<dos::HardErrors> hardErrors{dos::HardErrors::Enabled};

}  // namespace

APIRET DosError(ULONG flags)
{
    if ((flags & ~(FERR_ENABLEHARDERR | FERR_DISABLEEXCEPTION)) != 0)
        return ERROR_INVALID_PARAMETER;
    // Disabling has no bit of its own: flags of 0 disable.
    hardErrors = (flags & FERR_ENABLEHARDERR) ? dos::HardErrors::Enabled : dos::HardErrors::Disabled;
    return NO_ERROR;
}

namespace dos {

HardErrors hardErrorSetting()
{
    return hardErrors;
}

}  // namespace dos
