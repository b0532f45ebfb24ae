/*
 * Builds a dialog from its template: a hidden frame, its frame controls and then the items, all
 * destroyed again if one cannot be made. Only then is the dialog procedure attached and sent
 * WM_INITDLG, after which the focus is set and the frame shown if the template wants it visible.
 * The window that had the focus before is kept in a map until takeFocusBeforeDialog() removes it.
 */
#include "platform/pm/dialogs/dialog_template.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/pm/controls/static.h"
#include "platform/pm/dialogs/dialog.h"
#include "platform/pm/dialogs/dialog_items.h"
#include "platform/pm/frame.h"
#include "platform/pm/presparams.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

// Guards the map in focusBefore(); hold it for as long as the returned reference or an iterator is
// in use.
std::mutex focusMutex;
std::map<HWND, HWND>& focusBefore()
{
    static std::map<HWND, HWND> windows;
    return windows;
}

// A template's presentation parameters in the form WinCreateWindow takes;
// fonts go with their terminating NUL, colours as 4-byte values.
class PresParamBlock {
public:
    explicit PresParamBlock(std::span<const PresParamResource> resources)
    {
        values_.reserve(resources.size());
        for (const PresParamResource& r : resources) {
            if (r.font) {
                items_.push_back({r.id, static_cast<ULONG>(std::strlen(r.font) + 1), r.font});
            } else {
                values_.push_back(r.value);
                items_.push_back({r.id, sizeof(LONG), &values_.back()});
            }
        }
        // Filled in last, because each push_back may move the items' storage and leave an earlier
        // data() pointer dangling.
        block_ = {static_cast<ULONG>(items_.size()), items_.data()};
    }
    // A copy's items would still point into the original's values_, and its block_ into the
    // original's items_.
    PresParamBlock(const PresParamBlock&) = delete;
    PresParamBlock& operator=(const PresParamBlock&) = delete;

    const void* get() const { return items_.empty() ? nullptr : &block_; }

private:
    std::vector<LONG> values_;  // reserved up front, so the items' pointers stay put
    std::vector<PRESPARAMS_ITEM> items_;
    PRESPARAMS block_{};
};

// Turns template coordinates into window coordinates: dialog units are converted, values in other
// units pass through unchanged.
struct Scale {
    TemplateUnits units;
    LONG x(LONG v) const { return units == TemplateUnits::Dialog ? PmDialogUnitsToPixelsX(v) : v; }
    LONG y(LONG v) const { return units == TemplateUnits::Dialog ? PmDialogUnitsToPixelsY(v) : v; }
};

bool markAsDialog(HWND frame)
{
    WindowLockGuard lock(windowLock());
    auto* state = controlState<FrameState>(frame);
    if (state)
        state->isDialog = true;
    return state != nullptr;
}

bool createItem(HWND frame, HMODULE module, const DialogItemResource& item, Scale scale)
{
    // Statics find the pictures that "#<id>" names in the template's module.
    const StaticCreateData staticData{module};
    const void* controlData = item.controlData;
    // Control data from the template takes precedence. The local is enough otherwise, since
    // Static_Create reads the module during WM_CREATE and keeps no pointer to it.
    if (!controlData && std::strcmp(item.className, WC_STATIC) == 0)
        controlData = &staticData;
    const PresParamBlock presParams(item.presParams);
    // Each item goes to the bottom, so the children stay in template order.
    return WinCreateWindow(frame, item.className, item.text, item.style, scale.x(item.x), scale.y(item.y),
                           scale.x(item.cx), scale.y(item.cy), frame, HWND_BOTTOM,
                           static_cast<USHORT>(item.id), controlData, presParams.get()) != 0;
}

HWND firstTabStop(HWND dialog)
{
    for (HWND item : dialogItems(dialog)) {
        const ULONG style = WinQueryWindowULong(item, QWL_STYLE);
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED))
            return item;
    }
    return 0;
}

}  // namespace

HWND createDialog(HWND parent, HWND owner, PFNWP dialogProc, HMODULE module, const DialogResource& dialog,
                  TemplateUnits units, void* createParams)
{
    const Scale scale{units};
    const PresParamBlock presParams(dialog.presParams);
    // WS_VISIBLE is held back so that the dialog does not appear half built; it is honoured at the
    // end.
    const HWND frame = WinCreateWindow(
        parent, WC_FRAME, dialog.title, dialog.frameStyle & ~WS_VISIBLE, scale.x(dialog.x), scale.y(dialog.y),
        scale.x(dialog.cx), scale.y(dialog.cy), owner, HWND_TOP, dialog.id, nullptr, presParams.get());
    if (!frame)
        return 0;
    // The mark must be set before WM_INITDLG, because WinDismissDlg refuses a frame that is not a
    // dialog and the procedure may dismiss it there.
    bool made = markAsDialog(frame) && createFrameControls(frame, dialog.frameFlags, module, dialog.id);
    for (std::size_t i = 0; made && i < dialog.items.size(); ++i)
        made = createItem(frame, module, dialog.items[i], scale);
    if (!made) {
        WinDestroyWindow(frame);
        return 0;
    }
    formatFrame(frame);
    // Subclassing after the items exist means the dialog procedure sees none of the creation
    // messages, nor the destruction of a failed build.
    WinSubclassWindow(frame, dialogProc ? dialogProc : WinDefDlgProc);
    {
        std::lock_guard lock(focusMutex);
        // Noted before WM_INITDLG, whose handler may already move the focus.
        focusBefore()[frame] = WinQueryFocus(HWND_DESKTOP);
    }

    const HWND first = firstTabStop(frame);
    const MRESULT focusTaken = WinSendMsg(frame, WM_INITDLG, MPFROMHWND(first), MPFROMP(createParams));
    // The procedure may destroy the dialog while handling WM_INITDLG; its map entry is then
    // dropped so that it cannot outlive the window.
    if (!WinIsWindow(0, frame)) {
        takeFocusBeforeDialog(frame);
        return 0;
    }
    // A nonzero answer means the procedure placed the focus itself, so it is left alone.
    if (!focusTaken && first)
        WinSetFocus(HWND_DESKTOP, first);
    if (dialog.frameStyle & WS_VISIBLE)
        WinShowWindow(frame, TRUE);
    return frame;
}

HWND takeFocusBeforeDialog(HWND dialog)
{
    std::lock_guard lock(focusMutex);
    auto it = focusBefore().find(dialog);
    if (it == focusBefore().end())
        return 0;
    const HWND focus = it->second;
    // The entry is handed out once: WinProcessDlg takes it to restore the focus, and the later
    // call on WM_DESTROY gets 0. A dialog destroyed without being run drops it there.
    focusBefore().erase(it);
    return focus;
}

}  // namespace pm
