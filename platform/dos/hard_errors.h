// The hard-error switch. There are no system error boxes on Linux: media
// errors always come back as result codes. The switch is kept so that the
// program's use of it can be seen.
#pragma once

#include "platform/base/types.h"

constexpr ULONG FERR_DISABLEHARDERR = 0x0000;
constexpr ULONG FERR_ENABLEHARDERR = 0x0001;
constexpr ULONG FERR_ENABLEEXCEPTION = 0x0000;
constexpr ULONG FERR_DISABLEEXCEPTION = 0x0002;

APIRET DosError(ULONG flags);

namespace dos {

enum class HardErrors {
    Enabled,
    Disabled
};
HardErrors hardErrorSetting();

}  // namespace dos
