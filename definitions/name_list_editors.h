// The software-type editor (dialog 400) and the piracy-class editor (dialog
// 500), run by Define > Software and Define > Piracy Class.
#pragma once

#include "platform/pm/types.h"

MRESULT SoftwareTypesDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT PiracyClassesDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);
