// The static control (WC_STATIC): text with the DT_* alignments, icons,
// bitmaps and group boxes. Its text and style live in the Window record; this
// state holds what it shows beyond them.
#pragma once

#include "platform/pm/resources.h"
#include "platform/pm/window_record.h"

namespace pm {

struct StaticState : ControlState {
    HPOINTER icon = 0;      // SS_ICON: the pointer shown (loaded or a system one), 0 none
    bool ownsIcon = false;  // the icon was loaded from "#<id>" and goes with the control
    const ImageResource* picture =
        nullptr;  // SS_ICON / SS_BITMAP: the picture drawn, nullptr none or a system icon
};

// Control data of WC_STATIC (optional): the module whose resources "#<id>"
// names. Without it the executable's own resources are used.
struct StaticCreateData {
    HMODULE module;
};

MRESULT StaticWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Width and height in pixels of a PNG picture; false if it is not one.
bool pictureSize(const ImageResource& picture, LONG* cx, LONG* cy);

}  // namespace pm
