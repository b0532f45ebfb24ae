// The five orders of the details view and the case-insensitive comparison
// they, the data file's reader and the definition editors use.
#pragma once

#include "platform/pm/container.h"
#include "platform/pm/types.h"

// The bytes of a and b as unsigned, 'A' to 'Z' folded to 'a' to 'z' and
// nothing else; the difference of the first pair that differs, or at the end
// of a. A prefix is smaller, since its NUL is compared.
LONG CompareNoCase(PCSZ a, PCSZ b);

// The view's sort function: walks the key chain of sortOrder; negative when
// a goes first. Every pair is equal under an order that is not 'A' to 'E'.
SHORT CompareRecords(PRECORDCORE a, PRECORDCORE b, PVOID user);
