// The catalogue's counters besides the definition tables: how many entries
// there are and whether the data file has to be written on exit.
#pragma once

#include "platform/pm/types.h"

// Number of SoftwareEntry items, always the number of records in the view.
extern USHORT entryCount;
// 1 when the catalogue has changed and is to be written when the program ends.
extern ULONG catalogDirty;
