// The filter line: a label and a one-line entry across the top of the main
// client, shown by Display > Filter.... What is typed narrows the details
// view after each key; the catalogue itself never changes. Escape, or an
// empty entry, shows every entry again and hides the line; Enter goes to the
// view.
#pragma once

#include "platform/pm/types.h"

// Display > Filter...: shows the line (made the first time) and puts the
// focus in its entry, with what it holds selected.
void ShowFilterLine();

// Whether the line is shown, and so takes room at the top of the client.
bool FilterLineShown();
// Its height in a client whose font's line is lineHeight high.
LONG FilterLineHeight(LONG lineHeight);
// Places it across the client, its bottom edge at y.
void PlaceFilterLine(LONG y, LONG width, LONG height);

// EN_CHANGE of the entry: the view shows the entries that match.
void FilterTextChanged();

// The main window's title, after the entries shown changed otherwise (Add,
// Delete): "Brinekeg: 12 of 3,417" while a filter is on, else the product name.
void UpdateFilterTitle();

// Digits in groups of three, with commas: 3417 -> "3,417".
void FormatGroupedCount(ULONG count, char* buffer, ULONG size);

// The entry's subclass procedure: Escape and Enter; every other message to
// the entry's own procedure.
MRESULT FilterFieldProc(HWND field, ULONG message, MPARAM mp1, MPARAM mp2);
