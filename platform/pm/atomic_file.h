// File replacement that a crash can never leave half-written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pm {

// Replaces the file at path with content: writes a temporary file in the same
// directory, flushes it to disk, renames it over path and flushes the
// directory. On any failure the old file is left as it was, the temporary
// file is removed and false is returned. New files get the given mode.
bool replaceFileAtomically(const std::string& path, std::string_view content, unsigned mode);

// Creates path and its missing parents with the given mode; true if it
// exists as a directory afterwards.
bool makeDirectories(const std::string& path, unsigned mode);

}  // namespace pm
