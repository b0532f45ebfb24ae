// The windows of a message box besides its buttons, whose window ids are the
// MBID_* results they give.
#pragma once

#include "platform/pm/types.h"

namespace pm {

constexpr USHORT messageBoxIconId = 0x7F00;  // SS_ICON static with the system icon
constexpr USHORT messageBoxTextId = 0x7F01;  // SS_TEXT | DT_WORDBREAK static with the text

}  // namespace pm
