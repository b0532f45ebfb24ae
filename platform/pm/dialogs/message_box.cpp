// Message boxes: a dialog the layer lays out itself from the style bits
// (icon, word-wrapped text, a row of buttons) and runs modally.
#include "platform/pm/dialogs/message_box.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "platform/pm/backend.h"
#include "platform/pm/dialogs/dialog.h"
#include "platform/pm/dialogs/dialog_template.h"
#include "platform/pm/dialogs/message_box_log.h"
#include "platform/pm/help/help_internal.h"
#include "platform/pm/message_queue.h"
#include "platform/pm/presparams.h"
#include "platform/pm/system_pointers.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

constexpr ULONG okButtons[] = {MBID_OK};
constexpr ULONG okCancelButtons[] = {MBID_OK, MBID_CANCEL};
constexpr ULONG retryCancelButtons[] = {MBID_RETRY, MBID_CANCEL};
constexpr ULONG abortRetryIgnoreButtons[] = {MBID_ABORT, MBID_RETRY, MBID_IGNORE};
constexpr ULONG yesNoButtons[] = {MBID_YES, MBID_NO};
constexpr ULONG yesNoCancelButtons[] = {MBID_YES, MBID_NO, MBID_CANCEL};
constexpr ULONG cancelButtons[] = {MBID_CANCEL};
constexpr ULONG enterButtons[] = {MBID_ENTER};
constexpr ULONG enterCancelButtons[] = {MBID_ENTER, MBID_CANCEL};

struct ButtonSet {
    ULONG style;                   // MB_* button style
    std::span<const ULONG> ids;    // MBID_* left to right
};

constexpr ButtonSet buttonSets[] = {
    {MB_OK, okButtons},
    {MB_OKCANCEL, okCancelButtons},
    {MB_RETRYCANCEL, retryCancelButtons},
    {MB_ABORTRETRYIGNORE, abortRetryIgnoreButtons},
    {MB_YESNO, yesNoButtons},
    {MB_YESNOCANCEL, yesNoCancelButtons},
    {MB_CANCEL, cancelButtons},
    {MB_ENTER, enterButtons},
    {MB_ENTERCANCEL, enterCancelButtons},
};

struct ButtonLabel {
    ULONG id;
    PCSZ text;
};

constexpr ButtonLabel buttonLabels[] = {
    {MBID_OK, "~OK"},         {MBID_CANCEL, "~Cancel"}, {MBID_ABORT, "~Abort"},
    {MBID_RETRY, "~Retry"},   {MBID_IGNORE, "~Ignore"}, {MBID_YES, "~Yes"},
    {MBID_NO, "~No"},         {MBID_ENTER, "~Enter"},
};

struct BoxIcon {
    ULONG style;  // MB_ICON* value
    LONG pointer; // SPTR_*
};

constexpr BoxIcon boxIcons[] = {
    {MB_ICONQUESTION, SPTR_ICONQUESTION},
    {MB_ICONEXCLAMATION, SPTR_ICONWARNING},
    {MB_ICONASTERISK, SPTR_ICONINFORMATION},
    {MB_ICONHAND, SPTR_ICONERROR},
};

// Returns the first row whose member `field` equals `key`, or null. The member pointer picks the
// column to search, so one function serves the button, label and icon tables. The tables are
// static, so the returned pointer stays valid.
template <typename Table, typename Key, typename Field>
auto lookUp(const Table& table, Key key, Field field) -> const std::remove_extent_t<Table>*
{
    auto it = std::find_if(std::begin(table), std::end(table),
                           [&](const auto& row) { return row.*field == key; });
    return it == std::end(table) ? nullptr : &*it;
}

// What the box's procedure needs while it runs.
struct MessageBoxRun {
    // Runs parallel to `labels`: the same index must name the same button in both, as layOut pairs
    // them by position.
    std::vector<ULONG> buttons;       // ids of the buttons shown, left to right
    std::vector<std::string> labels;  // their texts, with mnemonics
    ULONG escapeResult = 0;          // result of Escape and Close, 0 when they do nothing
    HWND defaultButton = 0;          // set once the box exists
    USHORT defaultId = 0;            // id of the button that starts with the focus
    HPOINTER icon = 0;               // system icon shown, 0 none
};

// Escape and Close answer Cancel where there is one, or the only button.
ULONG escapeResultOf(std::span<const ULONG> buttons)
{
    if (std::find(buttons.begin(), buttons.end(), MBID_CANCEL) != buttons.end())
        return MBID_CANCEL;
    // A lone OK is answered by Escape with MBID_OK. Yes and No without Cancel give 0, so the user
    // has to press a button.
    return buttons.size() == 1 ? buttons.front() : 0;
}

// Serves for measuring only: "~Cancel" is as wide as "Cancel", while the button itself gets the
// text with its tilde.
std::string withoutMnemonic(PCSZ label)
{
    std::string text(label);
    text.erase(std::remove(text.begin(), text.end(), '~'), text.end());
    return text;
}

LONG measure(const std::string& text)
{
    return backend().textWidth(PM_DEFAULT_FONT, text);
}

// A word wider than a whole line is cut where it reaches the edge; all but
// its last piece become lines of their own.
std::string cutOverlong(std::string word, LONG width, std::vector<std::string>& lines)
{
    // At least one byte is cut per pass, and a single byte is accepted even if it is too wide, so
    // the loop ends for any width. With characters 10 pixels wide and a width of 35, "abcdefgh"
    // adds the lines "abc" and "def" and returns "gh".
    while (word.size() > 1 && measure(word) > width) {
        std::size_t fits = 1;
        while (fits < word.size() && measure(word.substr(0, fits + 1)) <= width)
            ++fits;
        lines.push_back(word.substr(0, fits));
        word.erase(0, fits);
    }
    return word;
}

// Breaks the text into lines no wider than `width` at spaces (and at line
// feeds), as the word-breaking static will show it.
std::vector<std::string> wrap(const std::string& text, LONG width)
{
    // The result has at least one line, since empty text gives one empty line; blank lines between
    // line feeds are kept as well. With characters 10 pixels wide and a width of 100, "to be or
    // not" and a second paragraph "yes" give "to be or", "not" and "yes": adding " not" would make
    // 120.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? end : end - start);
        std::string line;
        std::size_t at = 0;
        for (;;) {
            const std::size_t space = paragraph.find(' ', at);
            const std::string word = paragraph.substr(at, space == std::string::npos ? space : space - at);
            // Two spaces in a row give an empty word between them, so the extra space is kept
            // inside a line.
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (measure(candidate) <= width) {
                line = candidate;
            } else {
                if (!line.empty())
                    lines.push_back(line);
                // What is left of a cut word starts the next line, and later words may still join
                // it.
                line = cutOverlong(word, width, lines);
            }
            if (space == std::string::npos)
                break;
            at = space + 1;
        }
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// The box's template, in pixels; owns the strings its items point to.
struct BoxLayout {
    // The items point into these strings, so the vector must be complete before the first button
    // item is made and must outlive the dialog's creation.
    std::vector<std::string> labels;
    std::vector<DialogItemResource> items;
    DialogResource dialog{};
};

// Works upwards from the bottom edge, where y is 0: margin, button row, margin, body, margin. With
// a character cell of 6 by 14 pixels the vertical margin is 6 * 14 / 8 = 10 and a button 24 high,
// so the body starts at 44, and a body of 28 makes a box 82 high. The template keeps pointers into
// `caption` and `text`, which the caller must leave in place until the dialog exists.
void layOut(BoxLayout& layout, HWND parent, const std::string& caption, const std::string& text,
            ULONG windowId, const MessageBoxRun& run)
{
    const FontInfo font = backend().fontInfo(PM_DEFAULT_FONT);
    const LONG lineHeight = font.maxAscender + font.maxDescender + font.externalLeading;
    const LONG marginX = PmDialogUnitsToPixelsX(8);
    const LONG marginY = PmDialogUnitsToPixelsY(6);
    const LONG gap = PmDialogUnitsToPixelsX(6);
    const LONG buttonCy = PmDialogUnitsToPixelsY(14);
    const LONG minButtonCx = PmDialogUnitsToPixelsX(40);
    const LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);

    // The text has to be wrapped before anything else is sized, because the number of lines sets
    // the height and the widest line the width.
    const LONG wrapWidth = std::min(PmDialogUnitsToPixelsX(240), screenCx * 2 / 3);
    const std::vector<std::string> lines = wrap(text, wrapWidth);
    LONG textCx = 0;
    for (const std::string& line : lines)
        textCx = std::max(textCx, measure(line));
    const LONG textCy = static_cast<LONG>(lines.size()) * lineHeight;
    const LONG iconCx = run.icon ? WinQuerySysValue(HWND_DESKTOP, SV_CXPOINTER) : 0;
    const LONG iconCy = run.icon ? WinQuerySysValue(HWND_DESKTOP, SV_CYPOINTER) : 0;

    std::vector<LONG> buttonCx;
    LONG buttonsCx = 0;
    for (const std::string& label : run.labels) {
        layout.labels.push_back(label);
        // A gap is left on both sides of the label, and short labels are widened to 40 units. With
        // a cell 6 pixels wide, two short buttons of 60 and one gap of 9 make a row of 129.
        buttonCx.push_back(std::max(minButtonCx, measure(withoutMnemonic(layout.labels.back().c_str())) + 2 * gap));
        buttonsCx += buttonCx.back() + (buttonCx.size() > 1 ? gap : 0);
    }

    const LONG bodyCx = (run.icon ? iconCx + gap : 0) + textCx;
    const LONG bodyCy = std::max(textCy, iconCy);
    const LONG captionCx = measure(caption) + 4 * gap;
    // The widest of body, button row and caption decides, up to the screen's width. For 200, 129
    // and 136 with side margins of 12 the box is 224 wide, and the row of 129 starts at x = 47.
    const LONG cx = std::min(std::max({bodyCx, buttonsCx, captionCx}) + 2 * marginX, screenCx);
    const LONG cy = marginY + buttonCy + marginY + bodyCy + marginY;
    const LONG bodyY = marginY + buttonCy + marginY;

    auto item = [](PCSZ className, PCSZ itemText, ULONG style, LONG x, LONG y, LONG w, LONG h,
                   ULONG id) {
        return DialogItemResource{className,
                                  itemText,
                                  style,
                                  static_cast<SHORT>(x),
                                  static_cast<SHORT>(y),
                                  static_cast<SHORT>(w),
                                  static_cast<SHORT>(h),
                                  static_cast<SHORT>(id)};
    };
    // Icon and text are aligned at their tops, so each is raised by the body height less its own.
    // With the body at 44, an icon 32 high sits at y 44 and a text 14 high at y 62; both end at
    // 76.
    if (run.icon)
        layout.items.push_back(item(WC_STATIC, "", SS_ICON | WS_VISIBLE, marginX,
                                    bodyY + bodyCy - iconCy, iconCx, iconCy, messageBoxIconId));
    layout.items.push_back(item(WC_STATIC, text.c_str(), SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK | WS_VISIBLE,
                                marginX + (run.icon ? iconCx + gap : 0), bodyY + bodyCy - textCy,
                                std::max(textCx, 1), textCy, messageBoxTextId));
    LONG x = (cx - buttonsCx) / 2;
    for (std::size_t i = 0; i < run.buttons.size(); ++i) {
        // Only the first button starts a group, which makes the whole row one group for the arrow
        // keys.
        ULONG style = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE | (i == 0 ? WS_GROUP : 0);
        if (run.buttons[i] == run.defaultId)
            style |= BS_DEFAULT;
        layout.items.push_back(item(WC_BUTTON, layout.labels[i].c_str(), style, x, marginY,
                                    buttonCx[i], buttonCy, run.buttons[i]));
        x += buttonCx[i] + gap;
    }

    // The position is relative to the parent, whose own rectangle starts at 0,0, so its right and
    // top edges are its width and height. On a 640 by 480 desktop a box of 224 by 82 goes to
    // 208,199.
    RECTL area{0, 0, screenCx, screenCy};
    if (parent != HWND_DESKTOP)
        WinQueryWindowRect(parent, &area);
    layout.dialog = DialogResource{windowId,
                                   caption.c_str(),
                                   FS_DLGBORDER | WS_SAVEBITS,
                                   FCF_TITLEBAR | FCF_SYSMENU,
                                   static_cast<SHORT>((area.xRight - cx) / 2),
                                   static_cast<SHORT>((area.yTop - cy) / 2),
                                   static_cast<SHORT>(cx),
                                   static_cast<SHORT>(cy),
                                   layout.items};
}

MessageBoxRun* runOf(HWND box)
{
    // Set by WM_INITDLG, so the command and close handlers check for null before they use it.
    return static_cast<MessageBoxRun*>(WinQueryWindowPtr(box, QWL_USER));
}

MRESULT MsgBox_InitDlg(HWND box, MessageBoxRun* run)
{
    // The box only borrows `run`, which lives in the calling WinMessageBox or WinMessageBox2;
    // runMessageBox destroys the box before that call ends.
    WinSetWindowPtr(box, QWL_USER, run);
    // The template's icon item carries no picture, so the system icon is handed to it here.
    if (run->icon)
        WinSendDlgItemMsg(box, messageBoxIconId, SM_SETHANDLE, MPFROMLONG(run->icon), 0);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(box, run->defaultId));
    // TRUE says that the focus has been set here, which keeps the dialog's default focus choice
    // from overriding it.
    return TRUE;
}

MRESULT MsgBox_Command(HWND box, USHORT id)
{
    const MessageBoxRun* run = runOf(box);
    if (!run)
        return 0;
    // A shown button answers with its own id, and this test comes first so that a real Cancel
    // button is taken as such. A DID_CANCEL without such a button is Escape: it gives MBID_OK in a
    // box with OK alone and does nothing in a Yes and No box. Other ids are dropped here, because
    // WinDefDlgProc would dismiss the box for them.
    if (std::find(run->buttons.begin(), run->buttons.end(), id) != run->buttons.end())
        WinDismissDlg(box, id);
    else if (id == DID_CANCEL && run->escapeResult)
        WinDismissDlg(box, run->escapeResult);
    return 0;
}

MRESULT MsgBox_Close(HWND box)
{
    const MessageBoxRun* run = runOf(box);
    // Without an escape result the message is swallowed and the box stays open.
    if (run && run->escapeResult)
        WinDismissDlg(box, run->escapeResult);
    return 0;
}

// F1 in a box asks about what the box is about: the window that owns it.
// Its buttons' ids would name other controls in the owner's help.
MRESULT MsgBox_Help(HWND box)
{
    helpForWindow(WinQueryWindow(box, QW_OWNER));
    return 0;
}

MRESULT MessageBoxProc(HWND box, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_HELP:
        return MsgBox_Help(box);
    case WM_INITDLG:
        return MsgBox_InitDlg(box, static_cast<MessageBoxRun*>(PVOIDFROMMP(mp2)));
    case WM_COMMAND:
        return MsgBox_Command(box, SHORT1FROMMP(mp1));
    case WM_CLOSE:
        return MsgBox_Close(box);
    default:
        return WinDefDlgProc(box, msg, mp1, mp2);
    }
}

// Logs the box as already answered with MBID_ERROR, so a box that never appeared still leaves an
// entry and no answer is awaited for it.
ULONG refused(MessageBoxRecord record)
{
    record.answered = true;
    record.result = MBID_ERROR;
    logMessageBoxShown(std::move(record));
    return MBID_ERROR;
}

}  // namespace

}  // namespace pm

using namespace pm;

namespace pm {

namespace {

// Shows the box with the buttons already in `run` and waits for its answer.
ULONG runMessageBox(HWND parent, HWND owner, PCSZ text, PCSZ caption, ULONG windowId, ULONG style,
                    MessageBoxRun& run)
{
    MessageBoxRecord record;
    record.caption = caption ? caption : "";
    record.text = text ? text : "";
    record.style = style;
    record.owner = owner;
    record.windowId = windowId;
    // There are no buttons when the style names no known set, or when WinMessageBox2 gets a null
    // array or a zero count. This check must stay ahead of the default button, which falls back to
    // buttons[0], and of the layout, which measures text with the back end.
    if (run.buttons.empty() || !currentQueue() || !haveBackend())
        return refused(std::move(record));

    run.escapeResult = escapeResultOf(run.buttons);
    // The shifted bits are an index from 0. One past the end falls back to the first button: index
    // 2 in a Yes and No box gives Yes.
    const std::size_t defaultIndex = (style & (MB_DEFBUTTON2 | MB_DEFBUTTON3)) >> 8;
    run.defaultId = static_cast<USHORT>(run.buttons[defaultIndex < run.buttons.size() ? defaultIndex : 0]);
    // A style without a known icon leaves run.icon at 0, and the text then takes the icon's place.
    if (const BoxIcon* icon = lookUp(boxIcons, style & MB_ICONMASK, &BoxIcon::style))
        run.icon = WinQuerySysPointer(HWND_DESKTOP, icon->pointer, FALSE);

    if (!parent)
        parent = HWND_DESKTOP;
    BoxLayout layout;
    layOut(layout, parent, record.caption, record.text, windowId, run);
    // `record` must not be moved before this call, as the layout points to its caption and text.
    const HWND box = createDialog(parent, owner, MessageBoxProc, NULLHANDLE, layout.dialog,
                                  TemplateUnits::Pixels, &run);
    if (!box)
        return refused(std::move(record));

    record.box = box;
    // Logged before the modal loop starts, so the entry exists while the box is open. The record
    // is moved away here, and the serial is what later ties the answer to it.
    const std::uint64_t serial = logMessageBoxShown(std::move(record));
    const ULONG result = WinProcessDlg(box);
    WinDestroyWindow(box);
    logMessageBoxAnswered(serial, result);
    return result;
}

}  // namespace

}  // namespace pm

ULONG WinMessageBox(HWND parent, HWND owner, PCSZ text, PCSZ caption, ULONG windowId, ULONG style)
{
    MessageBoxRun run;
    if (const ButtonSet* set = lookUp(buttonSets, style & MB_BUTTONMASK, &ButtonSet::style)) {
        for (ULONG id : set->ids) {
            const ButtonLabel* label = lookUp(buttonLabels, id, &ButtonLabel::id);
            run.buttons.push_back(id);
            // The label is added even when the table has none, to keep both lists the same length.
            run.labels.emplace_back(label ? label->text : "");
        }
    }
    return runMessageBox(parent, owner, text, caption, windowId, style, run);
}

ULONG WinMessageBox2(HWND parent, HWND owner, PCSZ text, PCSZ caption, ULONG windowId, ULONG style,
                     const MB2D* buttons, ULONG count)
{
    MessageBoxRun run;
    for (ULONG i = 0; buttons && i < count; ++i) {
        run.buttons.push_back(buttons[i].idButton);
        // The length is bounded by the array, so a label that fills achText needs no NUL.
        run.labels.emplace_back(buttons[i].achText, strnlen(buttons[i].achText, sizeof buttons[i].achText));
    }
    // The caller's buttons replace a standard set, so the bits naming one are cleared; the icon
    // and default button bits still apply.
    return runMessageBox(parent, owner, text, caption, windowId, style & ~MB_BUTTONMASK, run);
}
