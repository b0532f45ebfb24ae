// Adding, changing and deleting catalogue entries from the main window.
#pragma once

#include "platform/pm/types.h"

// Makes a new entry, edits it in the entry dialog and, on OK, inserts it.
// FALSE when it could not be made or inserted (message 7 has been shown).
BOOL AddSoftware(HWND view);
// Edits the selected entry in place. FALSE when none is selected.
BOOL ChangeSoftware(HWND view);
// Removes the selected entry (the caller has asked message 6 first).
BOOL DeleteSoftware(HWND view);
