// What a benchmark of the catalogue sets up before it measures: the strings,
// keywords, tables and messages start-up loads, and a details view set up as
// the main window sets up its own.
#pragma once

// sortOrder 'A' and a 1000-pixel window; the view is detailsView.
void StartCatalogueProgram();
