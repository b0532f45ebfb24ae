// Unnamed event semaphores: a post count that is reset, posted and queried
// from any thread.
#pragma once

#include "platform/base/types.h"

constexpr ULONG DC_SEM_SHARED = 0x0001;

// Only unnamed semaphores exist here: a name gives ERROR_NOT_SUPPORTED.
APIRET DosCreateEventSem(PCSZ name, HEV* hev, ULONG attributes, BOOL initiallyPosted);
APIRET DosCloseEventSem(HEV hev);
// The count before the reset goes to *postCount (may be null);
// ERROR_ALREADY_RESET when it was 0 already.
APIRET DosResetEventSem(HEV hev, ULONG* postCount);
// ERROR_ALREADY_POSTED when the count was not 0 (it still grows).
APIRET DosPostEventSem(HEV hev);
// Never blocks.
APIRET DosQueryEventSem(HEV hev, ULONG* postCount);
