// Placing the details view and the description pane inside the main client.
#pragma once

#include "platform/pm/types.h"

// One line of the client's font: maximum ascender plus maximum descender; 0
// until the client's presentation parameters are first set.
extern LONG paneLineHeight;

void LayoutClient(LONG lineHeight);
