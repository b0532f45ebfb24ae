// Whether the data file's folder can take the file that Exit will write:
// asked at start-up when the file is not there yet, so that a folder that
// cannot take it is said before the user's work, not after it.
#pragma once

#include <optional>
#include <string>

// Nothing when the file is there or its folder can take it; else
// "<path>: <why>" (the folder does not exist, is not a folder, or the
// system's reason it cannot take a new file).
std::optional<std::string> WhyDataFileCannotBeMade(const std::string& path);
