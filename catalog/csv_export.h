// The catalogue as CSV for spreadsheets and scripts: RFC 4180, UTF-8, a
// header row, then one row per entry with the definitions by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/types.h"

struct SoftwareEntry;

// One field: the code page 437 text in UTF-8, in double quotes (each one
// inside doubled) when it holds a comma, a double quote, CR or LF.
std::string CsvField(std::string_view cp437);

// The header row and a row for every entry, each ending in CR LF, with the
// names the definition tables give the entries' code letters.
std::string CatalogCsv(const std::vector<SoftwareEntry*>& entries);

// Reads the data file, without a window, and writes its CSV to outPath:
// "-" is standard output; a pipe or a device is written to as it is; a file
// is replaced only once the whole CSV is in place beside it. False with the
// reason, for standard error, in *problem.
bool ExportCatalogCsv(PCSZ dataFile, PCSZ outPath, std::string* problem);
