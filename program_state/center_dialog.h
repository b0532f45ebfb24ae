// Centring a dialog over a reference window (the desktop or the main frame).
#pragma once

#include "platform/pm/types.h"

BOOL CenterDialog(HWND dialog, HWND reference);
