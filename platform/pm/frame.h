// Frame windows: the standard frame with its frame controls, and the frame
// that every dialog is.
#pragma once

#include "platform/pm/resources.h"
#include "platform/pm/styles.h"
#include "platform/pm/types.h"
#include "platform/pm/window_record.h"

namespace pm {

struct FrameState : ControlState {
    ULONG frameFlags = 0;                            // FCF_* it was created with
    const AccelTableResource* accelTable = nullptr;  // translated for WM_CHAR in the frame
    HPOINTER icon = 0;                               // FCF_ICON
    // Dialogs only.
    bool isDialog = false;
    bool dismissed = false;  // WinDismissDlg was called
    ULONG dialogResult = DID_ERROR;
    HWND disabledOwner = 0;  // owner disabled while the dialog is modal
};

// The class procedures of WC_FRAME and of its title bar (WC_TITLEBAR).
MRESULT FrameWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT TitleBarWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Creates the frame controls that `frameFlags` asks for as children of
// `frame` (FID_TITLEBAR, FID_SYSMENU, FID_MENU, FID_MINMAX), loading menu,
// accelerator table and icon `resourceId` from `module`. FALSE when a resource
// that was asked for is missing.
BOOL createFrameControls(HWND frame, ULONG frameFlags, HMODULE module, ULONG resourceId);

// Places the frame controls and the client (FID_CLIENT) inside the frame.
void formatFrame(HWND frame);

// The top-level frame that contains hwnd (hwnd itself if it is one), or 0.
HWND frameOf(HWND hwnd);

}  // namespace pm
