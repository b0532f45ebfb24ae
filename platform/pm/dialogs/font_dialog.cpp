/*
 * Runs a modal font chooser as a dialog frame without child controls, and translates between the
 * families a back end shows and the face names the program uses. WinFontDlg checks the record and
 * creates the frame; WM_INITDLG then turns the frame's state into a FontDialogState filled from
 * the record. Posted choices wait in a queue in that state, guarded by the window lock, and are
 * applied one per message. When the modal loop ends with OK, the state's face and size are written
 * back before the window is destroyed.
 */
#include "platform/pm/dialogs/font_dialog.h"
#include "platform/pm/dialogs/font_dialog_state.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/pm/backend.h"
#include "platform/pm/controls/control_changed.h"
#include "platform/pm/dialogs/centre_on_parent.h"
#include "platform/pm/dialogs/dialog.h"
#include "platform/pm/dialogs/dialog_template.h"
#include "platform/pm/message_queue.h"
#include "platform/pm/presparams.h"
#include "platform/pm/win.h"

using namespace pm;

namespace {

constexpr PCSZ kDefaultTitle = "Font";
constexpr FIXED kDefaultPointSize = MAKEFIXED(10, 0);
constexpr FIXED kLargestPointSize = MAKEFIXED(999, 0);
// Room for the desktop's font chooser, in dialog units.
constexpr SHORT kWidth = 340;
constexpr SHORT kHeight = 230;

// What WM_INITDLG is given to set the dialog up from.
struct Setup {
    const FONTDLG* record;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // Folds A to Z alone, independent of the locale; bytes above 127 must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Reads at most `room` bytes, so the text needs no NUL when it fills its buffer. Null or no room
// gives an empty string.
std::string boundedText(const char* text, std::size_t room)
{
    if (!text || room == 0)
        return {};
    return std::string(text, strnlen(text, room));
}

// The face to open on: fAttrs' face when asked for and given, else the family.
FontFace initialFace(const FONTDLG& fd)
{
    if ((fd.fl & FNTS_INITFROMFATTRS) && fd.fAttrs.szFacename[0])
        return SplitFaceName(boundedText(fd.fAttrs.szFacename, sizeof fd.fAttrs.szFacename));
    return SplitFaceName(boundedText(fd.pszFamilyname, fd.usFamilyBufLen));
}

bool usablePointSize(FIXED size)
{
    // Both ends count, in 16.16: 1 point is 65536 and 12.5 points is 819200. The 0 that means "as
    // before" in a choice fails here.
    return size >= MAKEFIXED(1, 0) && size <= kLargestPointSize;
}

std::unique_ptr<FontDialogState> stateFrom(const FrameState& frame, const FONTDLG& fd)
{
    auto state = std::make_unique<FontDialogState>();
    static_cast<FrameState&>(*state) = frame;
    state->face = initialFace(fd);
    // A size out of range opens the dialog at 10 points instead of failing it.
    state->pointSize = usablePointSize(fd.fxPointSize) ? fd.fxPointSize : kDefaultPointSize;
    state->preview = fd.pszPreview ? fd.pszPreview : "";
    state->helpButton = (fd.fl & FNTS_HELPBUTTON) != 0;
    state->clrFore = fd.clrFore;
    state->clrBack = fd.clrBack;
    return state;
}

MRESULT FontDlg_Init(HWND dialog, const Setup* setup)
{
    {
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(dialog);
        auto* frame = w ? dynamic_cast<FrameState*>(w->control.get()) : nullptr;
        if (!frame || !setup)
            return FALSE;
        // stateFrom has finished copying from the old frame state before the assignment replaces
        // it, so `frame` is still valid while it is read.
        w->control = stateFrom(*frame, *setup->record);
    }
    controlChanged(dialog, ChangeControl);
    if (setup->record->fl & FNTS_CENTER)
        centreOnParent(dialog);
    // It has no controls of the layer's: keys (Escape) come to the dialog itself.
    WinSetFocus(HWND_DESKTOP, dialog);
    return TRUE;
}

// The choices are taken in the order the user made them.
MRESULT FontDlg_UserFont(HWND dialog)
{
    PmFontChoice choice;
    {
        WindowLockGuard lock(windowLock());
        auto* state = controlState<FontDialogState>(dialog);
        if (!state || state->choices.empty())
            return 0;
        choice = std::move(state->choices.front());
        state->choices.pop_front();
    }
    // Finding the program's name can ask the back end about several fonts, so it runs with the
    // window lock released. The dialog may be gone by the time the lock is taken again, hence the
    // second lookup of the state.
    const FontFace face = ProgramFaceOf(choice);
    {
        WindowLockGuard lock(windowLock());
        auto* state = controlState<FontDialogState>(dialog);
        if (!state)
            return 0;
        // A choice may be partial: without a family the old face stays, weight and slant included,
        // and an unusable size leaves the old size.
        if (!face.family.empty())
            state->face = face;
        if (usablePointSize(choice.pointSize))
            state->pointSize = choice.pointSize;
    }
    controlChanged(dialog, ChangeControl);
    return 0;
}

// Help goes to the owner, as the standard dialog's Help button sends it.
MRESULT FontDlg_Help(HWND dialog, MPARAM mp1, MPARAM mp2)
{
    bool hasHelp = false;
    {
        WindowLockGuard lock(windowLock());
        auto* state = controlState<FontDialogState>(dialog);
        hasHelp = state && state->helpButton;
    }
    // WinSendMsg runs the owner's procedure before it returns, so the lock is released first and
    // only the flag is carried out of it.
    if (hasHelp)
        WinSendMsg(WinQueryWindow(dialog, QW_OWNER), WM_HELP, mp1, mp2);
    return 0;
}

MRESULT FontDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        return FontDlg_Init(dialog, static_cast<const Setup*>(PVOIDFROMMP(mp2)));
    case PMM_USERFONT:
        return FontDlg_UserFont(dialog);
    case WM_HELP:
        return FontDlg_Help(dialog, mp1, mp2);
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

void copyText(const std::string& text, char* buffer, std::size_t room)
{
    if (!buffer || room == 0)
        return;
    // One byte is kept for the NUL: a 32-byte face name buffer takes 31 bytes of text, and longer
    // text is cut.
    const std::size_t n = std::min(text.size(), room - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

void fillChoice(HWND dialog, FONTDLG* fd)
{
    FontFace face;
    FIXED pointSize = 0;
    {
        WindowLockGuard lock(windowLock());
        auto* state = controlState<FontDialogState>(dialog);
        if (!state)
            return;
        face = state->face;
        pointSize = state->pointSize;
    }
    fd->fxPointSize = pointSize;
    copyText(JoinFaceName(face), fd->fAttrs.szFacename, sizeof fd->fAttrs.szFacename);
    // The style is returned twice, as words in szFacename and as bits here. The caller's family
    // buffer gets the bare family without style words.
    fd->fAttrs.fsSelection = static_cast<USHORT>((face.slant == FontSlant::Italic ? FATTR_SEL_ITALIC : 0) |
                                                 (face.weight == FontWeight::Bold ? FATTR_SEL_BOLD : 0));
    copyText(face.family, fd->pszFamilyname, fd->usFamilyBufLen);
}

bool acceptable(const FONTDLG* fd)
{
    // A procedure or template of the caller's is refused, since FontDlgProc and the built-in frame
    // are used in any case.
    return fd && fd->cbSize == sizeof(FONTDLG) && !fd->pfnDlgProc && !fd->hMod && !fd->usDlgId;
}

}  // namespace

namespace pm {

FontFace ProgramFaceOf(const PmFontChoice& choice)
{
    FontFace face{choice.family, choice.weight, choice.slant};
    for (std::string_view name : ProgramFaceNames()) {
        // The back end is asked which family it really shows for a program name; "10." supplies
        // the size that a font name string starts with. If a program name A is drawn here with
        // family B, choosing B is stored as A.
        const bool shownHere =
            haveBackend() &&
            equalsIgnoringCase(backend().fontInfo("10." + std::string(name)).family, choice.family);
        if (equalsIgnoringCase(name, choice.family) || shownHere) {
            // Takes the program's own spelling, whatever the case of the chosen name. The first
            // match in the list wins; weight and slant stay as chosen.
            face.family = std::string(name);
            break;
        }
    }
    return face;
}

}  // namespace pm

HWND WinFontDlg(HWND parent, HWND owner, FONTDLG* fd)
{
    if (!acceptable(fd) || !currentQueue())
        return 0;
    const DialogResource resource = {PM_FONTDIALOG_ID,
                                     fd->pszTitle ? fd->pszTitle : kDefaultTitle,
                                     FS_DLGBORDER | WS_CLIPSIBLINGS | WS_SAVEBITS,
                                     FCF_TITLEBAR | FCF_SYSMENU,
                                     0,
                                     0,
                                     kWidth,
                                     kHeight,
                                     {}};
    Setup setup{fd};
    const HWND dialog =
        createDialog(parent, owner, FontDlgProc, NULLHANDLE, resource, TemplateUnits::Dialog, &setup);
    if (!dialog)
        return 0;
    const ULONG result = WinProcessDlg(dialog);
    fd->lReturn = static_cast<LONG>(result);
    // On Cancel only lReturn changes; the face, family and size in the record stay as the caller
    // set them.
    if (result == DID_OK)
        fillChoice(dialog, fd);
    WinDestroyWindow(dialog);
    return dialog;
}

BOOL PmPostFontChoice(HWND fontDialog, const PmFontChoice& choice)
{
    {
        WindowLockGuard lock(windowLock());
        auto* state = controlState<FontDialogState>(fontDialog);
        if (!state)
            return FALSE;
        state->choices.push_back(choice);
    }
    return WinPostMsg(fontDialog, PMM_USERFONT, 0, 0);
}

BOOL PmPostFontDialogButton(HWND fontDialog, USHORT button)
{
    {
        WindowLockGuard lock(windowLock());
        if (!controlState<FontDialogState>(fontDialog))
            return FALSE;
    }
    // Help is sent as WM_HELP rather than WM_COMMAND, so it reaches the owner without ending the
    // dialog.
    if (button == DID_HELP_BUTTON)
        return WinPostMsg(fontDialog, WM_HELP, MPFROMSHORT(button), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
    return WinPostMsg(fontDialog, WM_COMMAND, MPFROMSHORT(button), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
}
