// The system's own pointers and icons, which a program asks for by number
// rather than loading from its resources. A drawing back end maps each to a
// picture of its toolkit.
#pragma once

#include "platform/pm/types.h"

constexpr LONG SPTR_ARROW = 1;
constexpr LONG SPTR_ICONINFORMATION = 11;
constexpr LONG SPTR_ICONQUESTION = 12;
constexpr LONG SPTR_ICONERROR = 13;
constexpr LONG SPTR_ICONWARNING = 14;

// The handle of system pointer `id` (one of SPTR_*), or NULLHANDLE for an
// unknown id. The handle is shared and never destroyed; `copy` is accepted
// for the usual signature and makes no difference.
HPOINTER WinQuerySysPointer(HWND desktop, LONG id, BOOL copy);

namespace pm {

// The SPTR_* id a handle from WinQuerySysPointer stands for, or 0 for any
// other handle.
LONG systemPointerId(HPOINTER pointer);

}  // namespace pm
