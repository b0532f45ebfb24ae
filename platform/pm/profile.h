// The user profile: exact bytes per application and key, one file per user.
#pragma once

#include "platform/pm/types.h"

constexpr HINI HINI_USERPROFILE = static_cast<HINI>(-1);

// Copies at most *size bytes of the stored value into buffer and sets *size
// to the bytes copied. FALSE when the key is missing or larger than *size.
BOOL PrfQueryProfileData(HINI hini, PCSZ app, PCSZ key, void* buffer, ULONG* size);
BOOL PrfQueryProfileSize(HINI hini, PCSZ app, PCSZ key, ULONG* size);
// Stores size bytes; a null buffer deletes the key.
BOOL PrfWriteProfileData(HINI hini, PCSZ app, PCSZ key, const void* buffer, ULONG size);
