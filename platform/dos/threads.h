// Threads: start one with a single argument, ask whether it has ended, wait
// for its end.
#pragma once

#include <cstdint>

#include "platform/base/types.h"

// Pointer-sized, so that a thread argument can carry an address (a CopyJob's)
// on a 64-bit system; the platform's own 32-bit ULONG could not.
using ULONG_PTR = std::uintptr_t;
using PFNTHREAD = void (*)(ULONG_PTR argument);

constexpr ULONG CREATE_READY = 0x0000;  // the only creation flag: run at once

// Starts `function(argument)` on a new thread; its id goes to *tid. The stack
// size is a minimum: sizes counted for the old platform are far too small here.
APIRET DosCreateThread(TID* tid, PFNTHREAD function, ULONG_PTR argument, ULONG flags, ULONG stackSize);

constexpr ULONG DCWW_WAIT = 0;
constexpr ULONG DCWW_NOWAIT = 1;
// DCWW_WAIT: returns NO_ERROR once the thread has ended, or at once with
// ERROR_INVALID_THREADID when *tid names no running thread (also 0, which
// names none). DCWW_NOWAIT: ERROR_THREAD_NOT_TERMINATED while it runs,
// ERROR_INVALID_THREADID when it has ended.
APIRET DosWaitThread(TID* tid, ULONG option);

// Gives up the processor for at least this long (0: the rest of the time slice).
APIRET DosSleep(ULONG milliseconds);

namespace dos {

// For tests: the next `count` DosCreateThread calls fail with
// ERROR_MAX_THRDS_REACHED, as when the system has no thread left to give.
void FailThreadCreations(ULONG count);

}  // namespace dos
