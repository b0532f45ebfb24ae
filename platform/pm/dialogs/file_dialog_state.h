// The layer's own record of a file dialog, which a drawing back end reads to
// show it.
#pragma once

#include <deque>
#include <string>

#include "platform/pm/dialogs/file_dialog.h"
#include "platform/pm/frame.h"

namespace pm {

// The file dialog is a dialog frame with this state of its own.
struct FileDialogState : FrameState {
    PmFileDialogKind kind = PmFileDialogKind::OpenFile;
    std::string path;                // what it opens on, then the last choice
    std::deque<std::string> choices;  // posted by the user, taken by PMM_USERFILE in order
};

}  // namespace pm
