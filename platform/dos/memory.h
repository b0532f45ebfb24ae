// Memory blocks: committed, zero-filled, freed by their address.
#pragma once

#include "platform/base/types.h"

constexpr ULONG PAG_READ = 0x0001;
constexpr ULONG PAG_WRITE = 0x0002;
constexpr ULONG PAG_EXECUTE = 0x0004;
constexpr ULONG PAG_COMMIT = 0x0010;

// size 0 or no access flag: ERROR_INVALID_PARAMETER; no memory:
// ERROR_NOT_ENOUGH_MEMORY. Blocks are always committed and zero-filled.
APIRET DosAllocMem(PVOID* block, ULONG size, ULONG flags);
// An address DosAllocMem did not return: ERROR_INVALID_ADDRESS.
APIRET DosFreeMem(PVOID block);

namespace dos {

// Blocks allocated and not yet freed, so a test can see what a run leaves.
ULONG LiveMemoryBlocks();

}  // namespace dos
