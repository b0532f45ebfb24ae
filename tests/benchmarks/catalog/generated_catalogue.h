// A data file of the largest catalogue the 16-bit count allows, every text
// at or near its width, written in the writer's layout.
#pragma once

#include <string>

#include "platform/pm/types.h"

constexpr ULONG GENERATED_ENTRIES = 65535;

// How the entries' names are made.
enum class GeneratedNames {
    Random,        // random letters: few names share even their first bytes
    LongPrefixes,  // about two thirds of the names come in runs (2 to 33) sharing 8 to 24 leading characters
};

// The file's bytes: sixteen disk types, sixteen piracy classes, thirty-two
// software types, and GENERATED_ENTRIES entries in no particular order.
std::string GeneratedCatalogue(GeneratedNames names = GeneratedNames::Random);

// Of the entries in a file made by GeneratedCatalogue, the share whose first
// eight case-folded name bytes some other entry shares, and the longest such run.
struct SharedPrefixes {
    double share;
    std::size_t longestRun;
};
SharedPrefixes SharedPrefixesOf(const std::string& file);
