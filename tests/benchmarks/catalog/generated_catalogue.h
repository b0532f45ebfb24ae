// A data file of the largest catalogue the 16-bit count allows, every text
// at or near its width, written in the writer's layout.
#pragma once

#include <string>

#include "platform/pm/types.h"

constexpr ULONG GENERATED_ENTRIES = 65535;

// The file's bytes: sixteen disk types, sixteen piracy classes, thirty-two
// software types, and GENERATED_ENTRIES entries in no particular order.
std::string GeneratedCatalogue();
