/*
 * Holds the shared entry count and change flag, initially zero.
 */
#include "catalog/catalog_state.h"

USHORT entryCount = 0;
ULONG catalogDirty = 0;
