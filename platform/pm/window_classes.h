// Registered window classes, built-in and the program's own.
#pragma once

#include "platform/pm/window_record.h"

namespace pm {

// Registers or replaces a class. Returns false for an empty name or no procedure.
bool registerClass(const char* name, PFNWP proc, ULONG style, ULONG windowWords);
// The class with this exact name, or nullptr. Records stay valid for the run.
const WindowClass* findClass(const char* name);

}  // namespace pm
