#include "platform/pm/controls/entry_field.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/pm/backend.h"
#include "platform/pm/controls/control_changed.h"
#include "platform/pm/controls/control_events.h"
#include "platform/pm/presparams.h"
#include "platform/pm/styles.h"
#include "platform/pm/win.h"

namespace pm {

namespace {

constexpr std::size_t kDefaultTextLimit = 32;

// Pasted texts waiting for their field's PMM_USERPASTE, oldest first.
std::mutex pasteMutex;
std::map<HWND, std::deque<std::string>>& pasteBoxes()
{
    static std::map<HWND, std::deque<std::string>> boxes;
    return boxes;
}

// A field's text with its cursor and selection, taken out of the model to be
// edited and then stored back whole.
struct Contents {
    std::string text;
    std::size_t anchor = 0;
    std::size_t cursor = 0;

    std::size_t selectionStart() const { return std::min(anchor, cursor); }
    std::size_t selectionEnd() const { return std::max(anchor, cursor); }
    bool hasSelection() const { return anchor != cursor; }
    void collapseTo(std::size_t at) { anchor = cursor = at; }
};

struct FieldFacts {
    bool exists = false;
    Contents contents;
    std::size_t limit = 0;
    ULONG style = 0;
    LONG cx = 0;
};

FieldFacts factsOf(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    const Window* w = findWindow(hwnd);
    auto* state = controlState<EntryFieldState>(hwnd);
    if (!w || !state)
        return {};
    return {true, {w->text, state->anchor, state->cursor}, state->textLimit, w->style, w->cx};
}

// Puts edited contents back; the back end hears of any change, the owner of
// a new text (EN_CHANGE, after the text is in place).
void store(HWND hwnd, Contents after)
{
    bool textChanged = false;
    bool selectionChanged = false;
    {
        WindowLockGuard lock(windowLock());
        Window* w = findWindow(hwnd);
        auto* state = controlState<EntryFieldState>(hwnd);
        if (!w || !state)
            return;
        after.anchor = std::min(after.anchor, after.text.size());
        after.cursor = std::min(after.cursor, after.text.size());
        textChanged = w->text != after.text;
        selectionChanged = state->anchor != after.anchor || state->cursor != after.cursor;
        w->text = std::move(after.text);
        state->anchor = after.anchor;
        state->cursor = after.cursor;
        if (textChanged)
            state->changed = true;
    }
    if (textChanged || selectionChanged)
        controlChanged(hwnd, ChangeControl | (textChanged ? ULONG{ChangeText} : 0u));
    if (textChanged)
        notifyOwner(hwnd, EN_CHANGE);
}

std::string fontOf(HWND hwnd)
{
    char font[64] = {};
    ULONG found = 0;
    const ULONG size = WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, &found, sizeof font, font, 0);
    return size ? std::string(font, strnlen(font, size)) : std::string(PM_DEFAULT_FONT);
}

// Without ES_AUTOSCROLL the field never scrolls, so its text must fit its width.
bool fitsWidth(HWND hwnd, const FieldFacts& field, const std::string& text)
{
    if ((field.style & ES_AUTOSCROLL) || !haveBackend())
        return true;
    return backend().textWidth(fontOf(hwnd), text) <= field.cx;
}

// Replaces the selection with as much of `typed` as the text limit (and the
// width) leaves room for; how much of it went in, 0 with nothing changed.
std::size_t insert(HWND hwnd, const FieldFacts& field, std::string_view typed, Contents* c)
{
    const std::size_t start = c->selectionStart();
    const std::string before = c->text.substr(0, start);
    const std::string after = c->text.substr(c->selectionEnd());
    const std::size_t kept = before.size() + after.size();
    const std::size_t room = field.limit > kept ? field.limit - kept : 0;
    std::string_view piece = typed.substr(0, std::min(room, typed.size()));
    while (!piece.empty() && !fitsWidth(hwnd, field, before + std::string(piece) + after))
        piece.remove_suffix(1);
    if (piece.empty())
        return 0;
    c->text = before + std::string(piece) + after;
    c->collapseTo(start + piece.size());
    return piece.size();
}

// The cursor keys: where the cursor goes. Shift keeps the anchor, so it
// selects; without Shift a selection collapses towards the key.
bool moveCursor(Contents* c, USHORT key, bool extend)
{
    std::size_t to = 0;
    switch (key) {
    case VK_LEFT:
        to = !extend && c->hasSelection() ? c->selectionStart() : (c->cursor ? c->cursor - 1 : 0);
        break;
    case VK_RIGHT:
        to = !extend && c->hasSelection() ? c->selectionEnd() : std::min(c->cursor + 1, c->text.size());
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = c->text.size();
        break;
    default:
        return false;
    }
    c->cursor = to;
    if (!extend)
        c->anchor = to;
    return true;
}

// Backspace and Delete take the selection, else the character before or
// after the cursor.
void erase(Contents* c, USHORT key)
{
    std::size_t from = c->selectionStart();
    std::size_t to = c->selectionEnd();
    if (from == to) {
        if (key == VK_BACKSPACE && from > 0)
            --from;
        else if (key == VK_DELETE && to < c->text.size())
            ++to;
    }
    c->text.erase(from, to - from);
    c->collapseTo(from);
}

// What a paste brings: the first line, without control characters.
std::string pastable(const std::string& text)
{
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    line.erase(std::remove_if(line.begin(), line.end(),
                              [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }),
               line.end());
    return line;
}

MRESULT EntryField_Create(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    Window* w = findWindow(hwnd);
    if (!w)
        return 1;
    auto state = std::make_unique<EntryFieldState>();
    state->textLimit = kDefaultTextLimit;
    if (w->text.size() > state->textLimit)
        w->text.resize(state->textLimit);
    w->control = std::move(state);
    return 0;
}

// WinSetWindowText: the text is cut to the limit and the cursor goes to its start.
MRESULT EntryField_SetWindowParams(HWND hwnd, PCSZ text)
{
    const FieldFacts field = factsOf(hwnd);
    if (!field.exists)
        return FALSE;
    Contents c;
    c.text = text ? text : "";
    if (c.text.size() > field.limit)
        c.text.resize(field.limit);
    store(hwnd, c);
    return TRUE;
}

MRESULT EntryField_SetTextLimit(HWND hwnd, USHORT limit)
{
    {
        WindowLockGuard lock(windowLock());
        auto* state = controlState<EntryFieldState>(hwnd);
        if (!state)
            return FALSE;
        state->textLimit = limit;
    }
    FieldFacts field = factsOf(hwnd);
    if (field.contents.text.size() > limit) {
        field.contents.text.resize(limit);
        store(hwnd, field.contents);
    }
    return TRUE;
}

MRESULT EntryField_QueryChanged(HWND hwnd)
{
    WindowLockGuard lock(windowLock());
    auto* state = controlState<EntryFieldState>(hwnd);
    if (!state)
        return FALSE;
    const bool changed = state->changed;
    state->changed = false;
    return changed ? TRUE : FALSE;
}

MRESULT EntryField_QuerySel(HWND hwnd)
{
    const FieldFacts field = factsOf(hwnd);
    return MRFROM2SHORT(static_cast<USHORT>(field.contents.selectionStart()),
                        static_cast<USHORT>(field.contents.selectionEnd()));
}

// mp1 (anchor, cursor); both are kept within the text.
MRESULT EntryField_SetSel(HWND hwnd, MPARAM mp1)
{
    FieldFacts field = factsOf(hwnd);
    if (!field.exists)
        return FALSE;
    field.contents.anchor = SHORT1FROMMP(mp1);
    field.contents.cursor = SHORT2FROMMP(mp1);
    store(hwnd, field.contents);
    return TRUE;
}

MRESULT EntryField_UserSetSel(HWND hwnd, MPARAM mp1)
{
    return enabledForUser(hwnd) ? EntryField_SetSel(hwnd, mp1) : FALSE;
}

MRESULT EntryField_UserPaste(HWND hwnd)
{
    std::string text;
    {
        std::lock_guard lock(pasteMutex);
        auto box = pasteBoxes().find(hwnd);
        if (box == pasteBoxes().end() || box->second.empty())
            return FALSE;
        text = std::move(box->second.front());
        box->second.pop_front();
        if (box->second.empty())
            pasteBoxes().erase(box);
    }
    FieldFacts field = factsOf(hwnd);
    if (!field.exists || (field.style & ES_READONLY) || !enabledForUser(hwnd))
        return FALSE;
    const std::string piece = pastable(text);
    const std::size_t inserted = insert(hwnd, field, piece, &field.contents);
    if (inserted < piece.size())
        WinAlarm(HWND_DESKTOP, WA_WARNING);  // the rest did not fit
    if (!inserted)
        return FALSE;
    store(hwnd, field.contents);
    return TRUE;
}

// Gaining the focus selects the whole text, so typing replaces it.
MRESULT EntryField_SetFocus(HWND hwnd, bool gaining)
{
    if (gaining) {
        FieldFacts field = factsOf(hwnd);
        field.contents.anchor = 0;
        field.contents.cursor = field.contents.text.size();
        store(hwnd, field.contents);
    }
    notifyOwner(hwnd, gaining ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

// Characters and the editing keys; Tab, Enter, Escape, Up, Down and chords
// with Ctrl or Alt are left to the owner.
bool EntryField_Char(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const USHORT flags = SHORT1FROMMP(mp1);
    if (!plainKeyDown(flags) || !enabledForUser(hwnd))
        return false;
    FieldFacts field = factsOf(hwnd);
    if (!field.exists)
        return false;
    const bool readOnly = (field.style & ES_READONLY) != 0;
    Contents& c = field.contents;
    if (flags & KC_VIRTUALKEY) {
        const USHORT key = SHORT2FROMMP(mp2);
        if (moveCursor(&c, key, (flags & KC_SHIFT) != 0)) {
            store(hwnd, c);
            return true;
        }
        if (key == VK_BACKSPACE || key == VK_DELETE) {
            if (!readOnly) {
                erase(&c, key);
                store(hwnd, c);
            }
            return true;
        }
        if (key != VK_SPACE)
            return false;
    }
    const auto ch = static_cast<unsigned char>(SHORT1FROMMP(mp2) & 0xFF);
    if (!(flags & KC_CHAR) || ch < 0x20)
        return false;
    // A character past the limit is refused, with the bell; the key is still the field's.
    if (readOnly)
        return true;
    if (insert(hwnd, field, std::string(1, static_cast<char>(ch)), &c) > 0)
        store(hwnd, c);
    else
        WinAlarm(HWND_DESKTOP, WA_WARNING);
    return true;
}

MRESULT EntryField_Destroy(HWND hwnd)
{
    std::lock_guard lock(pasteMutex);
    pasteBoxes().erase(hwnd);
    return 0;
}

}  // namespace

void postEntryFieldPaste(HWND field, std::string text)
{
    std::lock_guard lock(pasteMutex);
    pasteBoxes()[field].push_back(std::move(text));
    if (!WinPostMsg(field, PMM_USERPASTE, 0, 0)) {
        auto box = pasteBoxes().find(field);
        box->second.pop_back();
        if (box->second.empty())
            pasteBoxes().erase(box);
    }
}

MRESULT EntryFieldWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        return EntryField_Create(hwnd);
    case WM_SETWINDOWPARAMS:
        return EntryField_SetWindowParams(hwnd, static_cast<PCSZ>(PVOIDFROMMP(mp1)));
    case EM_SETTEXTLIMIT:
        return EntryField_SetTextLimit(hwnd, SHORT1FROMMP(mp1));
    case EM_QUERYCHANGED:
        return EntryField_QueryChanged(hwnd);
    case EM_QUERYSEL:
        return EntryField_QuerySel(hwnd);
    case EM_SETSEL:
        return EntryField_SetSel(hwnd, mp1);
    case PMM_USERSETSEL:
        return EntryField_UserSetSel(hwnd, mp1);
    case PMM_USERPASTE:
        return EntryField_UserPaste(hwnd);
    case WM_SETFOCUS:
        return EntryField_SetFocus(hwnd, SHORT1FROMMP(mp2) != 0);
    case WM_CHAR:
        if (EntryField_Char(hwnd, mp1, mp2))
            return TRUE;
        break;
    case WM_DESTROY:
        EntryField_Destroy(hwnd);
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
