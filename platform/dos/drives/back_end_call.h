// Calls into a drive back end. The control-program services answer with
// result codes only, so nothing a back end throws (a failed allocation, a
// file-system error) may leave them: on a disk worker's thread it would end
// the process with the catalogue unsaved.
#pragma once

#include <new>

#include "platform/dos/result_codes.h"

namespace dos::drives {

template <typename Call>
APIRET BackEndCall(Call&& call) noexcept
{
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    } catch (...) {
        return ERROR_GEN_FAILURE;
    }
}

}  // namespace dos::drives
