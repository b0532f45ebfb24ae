// The frame every dialog template of the program shares: dialog border, title
// bar and system menu.
#pragma once

#include "platform/pm/styles.h"

constexpr ULONG DIALOG_FRAME_STYLE = FS_DLGBORDER | WS_SAVEBITS | WS_CLIPSIBLINGS;
constexpr ULONG DIALOG_FRAME_FLAGS = FCF_TITLEBAR | FCF_SYSMENU;
