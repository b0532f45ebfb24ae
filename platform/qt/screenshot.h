// Renders a top-level window to a PNG file, for reviewing what the program
// shows. Free of Qt so that tools without it can call it.
#pragma once

#include "platform/pm/types.h"

// False when hwnd has no widget, the Qt back end does not draw, or the file
// cannot be written. Call on the GUI thread.
bool PmQtSaveWindowImage(HWND topLevel, const char* pngPath);

// The same from any thread: the grab runs on the GUI thread while the caller
// waits, so the GUI thread must not be waiting for the caller.
bool PmQtSaveWindowImageFromAnyThread(HWND topLevel, const char* pngPath);
