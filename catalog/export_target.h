// Where the CSV must never go: over the catalogue it is made from, over the
// files its save and its lock keep beside it, or over any other catalogue.
#pragma once

#include <optional>
#include <string>

// Why writing the CSV of dataFile to outPath would overwrite a catalogue,
// naming both paths; nullopt when outPath may take the CSV. outPath "-"
// (standard output) is never refused: the shell opened it.
std::optional<std::string> ExportTargetRefusal(const std::string& dataFile, const std::string& outPath);
