// The columns whose titles sort the view, and the choice of a sort order as
// the sort dialog makes it: the one place sortOrder changes while the
// program runs.
#pragma once

#include "platform/pm/container.h"
#include "platform/pm/types.h"

// The order a column's title sorts by ('A' to 'E'); 0 for a column without one.
char SortOrderOfColumn(const FIELDINFO& column);

// Makes `order` the view's order: when it differs from sortOrder, sortOrder
// becomes it and a re-sort is posted to the view (so it runs after the
// caller's message is done), and the title of its column shows the mark.
// The same order changes nothing.
void ChooseSortOrder(HWND view, char order);

// The sort mark on the title of sortOrder's column, and on no other.
void MarkSortColumn(HWND view);
