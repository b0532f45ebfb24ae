// The layer's own record of a font dialog, which a drawing back end reads
// to show it.
#pragma once

#include <deque>

#include "platform/pm/dialogs/font_dialog.h"
#include "platform/pm/frame.h"

namespace pm {

// The font dialog is a dialog frame with this state of its own.
struct FontDialogState : FrameState {
    FontFace face;        // the face the dialog shows, named as the program names it
    FIXED pointSize = 0;  // 16.16
    std::string preview;  // the sample text; empty: the chooser's own
    bool helpButton = false;
    LONG clrFore = 0;  // the sample's colour indices
    LONG clrBack = 0;
    std::deque<PmFontChoice> choices;  // posted by the user, taken by PMM_USERFONT in order
};

// The face a chosen family is stored as: one of the program's own face
// names when that name shows this family here, else the family's own name.
FontFace ProgramFaceOf(const PmFontChoice& choice);

}  // namespace pm
