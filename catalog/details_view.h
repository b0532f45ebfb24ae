// The details view: its columns and settings, records made from entries,
// the selected record, and the program's pointer over the record areas.
#pragma once

#include "catalog/catalog_record.h"
#include "catalog/software_entry.h"
#include "platform/pm/types.h"

// Columns, sort function, split bar and pointer; FALSE when the view refuses
// the columns or its settings.
BOOL SetupDetailsView(HWND view);

// Makes n records from entries and inserts them in one call, each placed by
// the sort function; inOrder when the entries come in its stable order
// already (SortEntriesForView), which the view then takes without comparing
// them among themselves. The first new record, or nullptr when they cannot
// be made or inserted. After success the entries belong to the records; the
// array stays the caller's.
CatalogRecord* InsertRecords(HWND view, SoftwareEntry* const* entries, ULONG n, BOOL inOrder = FALSE);

// Fills n records, following their next-record links, from entries[0..n-1].
void FillRecords(SoftwareEntry* const* entries, CatalogRecord* record, ULONG n);

// The first selected record and, through entry, its SoftwareEntry; nullptr
// when none is selected.
CatalogRecord* QuerySelectedRecord(HWND view, SoftwareEntry** entry = nullptr);

// Removes every record from the view and frees it with its entry; entryCount
// becomes 0. For the end of a run where the entries must not outlive the
// view (a leak checker watches, or the view is built again).
void FreeAllRecords(HWND view);

// Subclass procedure of the view's two record areas: a mouse move sets
// appPointer; everything else goes to the area's own procedure.
MRESULT PointerSubclassProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
