// The catalogue's file read ahead, on a thread of its own, while start-up
// makes the main window: the entries are read and sorted by the time the
// view is ready for them, so the window's first frame shows them without
// the start waiting for the whole load after the window is made.
#pragma once

#include "platform/pm/types.h"

// Starts reading path (definitions, entries and their order in the view) on
// a thread of its own. Until TakeReadAhead or FinishReadingAhead, nothing
// else may touch the definition tables, entryCount, the data-file problem
// or the sort order.
void StartReadingAhead(PCSZ path);

// Waits for the read. TRUE when the whole file was read: the definitions
// and entries are then in the tables and the view, as LoadCatalog leaves
// them. FALSE, nothing in the view, when there was nothing read ahead or
// the file needs LoadCatalog, which shows what it finds (a missing,
// damaged, unreadable or out-of-date file) and reads it again.
BOOL TakeReadAhead(HWND view);

// Waits for a read ahead not taken and frees what it read: for a start-up
// that ends before the view takes it.
void FinishReadingAhead();
