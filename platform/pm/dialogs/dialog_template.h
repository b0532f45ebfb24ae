// Building a dialog from a template: the frame, its items in template order,
// and WM_INITDLG.
#pragma once

#include "platform/pm/resources.h"
#include "platform/pm/types.h"

namespace pm {

// What the numbers of a template count: dialog units (resources) or pixels
// (templates the layer builds at run time, such as message boxes).
enum class TemplateUnits {
    Dialog,
    Pixels
};

// Creates the dialog `dialog` describes, hidden unless its frame style has
// WS_VISIBLE: a WC_FRAME window subclassed with `dialogProc` (WinDefDlgProc
// when null), its items as children in template order, then WM_INITDLG with
// `createParams`. Returns the dialog, or 0 when a window cannot be made.
HWND createDialog(HWND parent, HWND owner, PFNWP dialogProc, HMODULE module, const DialogResource& dialog,
                  TemplateUnits units, void* createParams);

// The window that had the focus when `dialog` was created, forgotten on
// asking (0 if none or asked before).
HWND takeFocusBeforeDialog(HWND dialog);

}  // namespace pm
