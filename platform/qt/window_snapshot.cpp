/*
 * Copies what the widgets need from a model window into a WindowSnapshot, so that the GUI code can
 * use it after the window lock is released. takeSnapshot() holds the lock throughout: it copies
 * the common fields, lets kindOf() choose a kind from class name and style, and reads font and
 * colours from the presentation parameters. takeControlState() comes last, because it adds what
 * the control's own state holds and may replace the kind.
 */
#include "platform/qt/window_snapshot.h"

#include <cstring>

#include "platform/pm/container.h"
#include "platform/pm/controls/button.h"
#include "platform/pm/controls/static.h"
#include "platform/pm/dialogs/file_dialog_state.h"
#include "platform/pm/dialogs/font_dialog_state.h"
#include "platform/pm/frame.h"
#include "platform/pm/help/help_text_view.h"
#include "platform/pm/presparams.h"
#include "platform/pm/styles.h"
#include "platform/pm/system_pointers.h"
#include "platform/pm/window_record.h"

namespace pmqt {

namespace {

// The window's own colour, or nothing if it has set none. An RGB entry ends the search wherever it
// stands in the list; an index is only remembered, and the last one that converts is used if no
// RGB entry turns up.
std::optional<ULONG> ownColour(const pm::Window& w, ULONG rgbId, ULONG indexId)
{
    std::optional<ULONG> fromIndex;
    for (const pm::PresParam& p : w.presParams) {
        // Other parameters, such as fonts, have any length; only entries of exactly this size can
        // be copied into `value` below.
        if (p.bytes.size() != sizeof(ULONG))
            continue;
        ULONG value;
        std::memcpy(&value, p.bytes.data(), sizeof value);
        // The mask drops the top byte: 0x12FF8040 gives 0xFF8040.
        if (p.id == rgbId)
            return value & 0xFFFFFF;  // an RGB value wins over an index, as a query finds it first
        ULONG rgb;
        if (p.id == indexId && PmColorIndexToRgb(static_cast<LONG>(value), &rgb))
            fromIndex = rgb;
    }
    return fromIndex;
}

std::string ownFont(const pm::Window& w)
{
    for (const pm::PresParam& p : w.presParams)
        if (p.id == PP_FONTNAMESIZE)
            return p.bytes.substr(0, p.bytes.find('\0'));
    return {};
}

// The text of the title bar child goes before the frame's own, which serves only when there is no
// such child.
std::string frameTitle(const pm::Window& frame)
{
    for (HWND child : frame.children)
        if (const pm::Window* c = pm::findWindow(child); c && c->id == FID_TITLEBAR)
            return c->text;
    return frame.text;
}

// Needs the window lock, since it reads the live window and its children. Only the fields that fit
// the control are written; the others keep what the snapshot held before, so callers pass a fresh
// one.
void takeControlState(const pm::Window& w, WindowSnapshot* s)
{
    // Done first, while the kind still says Frame: the checks below may turn it into a dialog
    // kind, which needs the title too.
    if (s->kind == ViewKind::Frame)
        s->title = frameTitle(w);
    if (auto* chooser = dynamic_cast<const pm::FontDialogState*>(w.control.get())) {
        s->kind = ViewKind::FontDialog;
        s->fontChooser = {chooser->face,    chooser->pointSize, chooser->preview, chooser->helpButton,
                          chooser->clrFore, chooser->clrBack};
    }
    if (auto* chooser = dynamic_cast<const pm::FileDialogState*>(w.control.get())) {
        s->kind = ViewKind::FileDialog;
        s->fileChooser = {chooser->kind, chooser->path};
    }
    // Not an else of the chooser checks, so a chooser's state passes through this chain as well.
    if (auto* frame = dynamic_cast<const pm::FrameState*>(w.control.get())) {
        s->icon = frame->icon;
        s->isDialog = frame->isDialog;
        s->frameFlags = frame->frameFlags;
    } else if (auto* button = dynamic_cast<const pm::ButtonState*>(w.control.get())) {
        s->check = button->check;
        s->hilited = button->hilited;
    } else if (auto* picture = dynamic_cast<const pm::StaticState*>(w.control.get())) {
        s->picture = picture->picture;
        // A picture wins over an icon: the system icon is looked up only when there is no picture.
        s->systemIcon = picture->picture ? 0 : pm::systemPointerId(picture->icon);
    } else if (auto* menu = dynamic_cast<const pm::MenuState*>(w.control.get())) {
        s->menuItems = menu->items;
    }
}

}  // namespace

ViewKind kindOf(const std::string& className, ULONG style)
{
    if (className == WC_FRAME)
        return ViewKind::Frame;
    if (className == WC_TITLEBAR)
        return ViewKind::TitleBar;
    if (className == WC_MENU)
        return ViewKind::MenuBar;
    if (className == WC_CONTAINER)
        return ViewKind::Container;
    if (className == WC_CNR_LEFTPANE)
        return ViewKind::LeftPane;
    if (className == WC_CNR_RIGHTPANE)
        return ViewKind::RightPane;
    if (className == WC_ENTRYFIELD)
        return ViewKind::EntryField;
    if (className == WC_SPINBUTTON)
        return ViewKind::SpinButton;
    if (className == WC_COMBOBOX)
        return ViewKind::ComboBox;
    if (className == WC_LISTBOX)
        return ViewKind::ListBox;
    if (className == WC_VALUESET)
        return ViewKind::ValueSet;
    if (className == pm::WC_HELPTEXT)
        return ViewKind::HelpText;
    if (className == WC_STATIC) {
        // Only the type bits count, so alignment and other flags in the style do not change the
        // kind. The same goes for buttons below.
        switch (style & SS_TYPEMASK) {
        case SS_GROUPBOX:
            return ViewKind::GroupBox;
        case SS_ICON:
        case SS_BITMAP:
            return ViewKind::Picture;
        default:
            return ViewKind::StaticText;
        }
    }
    if (className == WC_BUTTON) {
        switch (style & BS_PRIMARYSTYLES) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
            return ViewKind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return ViewKind::RadioButton;
        default:
            return ViewKind::PushButton;
        }
    }
    return ViewKind::Plain;
}

// A copy, empty for an unknown handle. Windows in it may be gone by the time the caller gets to
// them, so each has to be looked up again.
std::vector<HWND> childrenOf(HWND hwnd)
{
    pm::WindowLockGuard lock(pm::windowLock());
    const pm::Window* w = pm::findWindow(hwnd);
    return w ? w->children : std::vector<HWND>();
}

bool takeSnapshot(HWND hwnd, WindowSnapshot* s)
{
    pm::WindowLockGuard lock(pm::windowLock());
    const pm::Window* w = pm::findWindow(hwnd);
    // Nothing is written to the snapshot when this fails: for an unknown handle, a window being
    // destroyed or the desktop itself.
    if (!w || w->destroying || pm::isDesktop(hwnd))
        return false;
    const pm::Window* parent = pm::findWindow(w->parent);
    s->hwnd = hwnd;
    s->parent = w->parent;
    s->owner = w->owner;
    s->topLevel = pm::isDesktop(w->parent);
    s->kind = kindOf(w->windowClass ? w->windowClass->name : std::string(), w->style);
    s->id = w->id;
    s->style = w->style;
    s->text = w->text;
    s->rect = PmRect{w->x, w->y, w->cx, w->cy};
    // The model counts y upwards from the parent's bottom edge and Qt downwards from the top, so
    // converting needs this height: in a parent 100 high, a child at y 10 and 20 high has its top
    // at 100 - 10 - 20 = 70.
    s->parentCy = parent ? parent->cy : 0;
    s->minimized = w->minimized;
    s->maximized = w->maximized;
    s->children = w->children;
    s->font = ownFont(*w);
    s->foreground = ownColour(*w, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX);
    s->background = ownColour(*w, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX);
    takeControlState(*w, s);
    return true;
}

}  // namespace pmqt
