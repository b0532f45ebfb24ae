// The three editors of the Define menu, each the name-list editor with a
// descriptor of its own: the software types (dialog 400), the piracy classes
// (dialog 500) and the disk types (dialog 600, with a source and a target
// drive per disk type, the blank stock carried along, and a sorted commit).
#pragma once

#include "platform/pm/types.h"

MRESULT SoftwareTypesDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT PiracyClassesDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT DiskTypesDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2);
