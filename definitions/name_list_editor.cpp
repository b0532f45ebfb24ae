#include "definitions/name_list_editor.h"

#include <cstring>

#include "catalog/catalog_state.h"
#include "catalog/definition_tables.h"
#include "definitions/drive_choices.h"
#include "definitions/remap_entries.h"
#include "definitions/remap_table.h"
#include "platform/pm/pm.h"
#include "program_state/center_dialog.h"
#include "program_state/message_catalogue.h"
#include "program_state/shell_state.h"

namespace {
enum class EditMode { Idle, Adding, Changing };

constexpr SHORT kNone = -1;
constexpr std::size_t kNameBuffer = 64;  // longer than any name a list holds

// What a disk type carries besides its name, by list position + 1.
struct Carried {
    char source;  // drive letters, NO_DRIVE for none
    char target;
    LONG stock;   // never shown here, only carried
};

// The editor's working copy; it lives in the dialog's window word from
// WM_INITDLG to WM_DESTROY.
struct EditorState {
    const NameListEditor* editor;
    EditMode mode = EditMode::Idle;
    SHORT workCount = 0;          // items in the list box
    RemapTable remap{};           // letters at opening -> letters now
    // Disk types only.
    Carried work[REMAP_TABLE_SIZE] = {};  // workDrives and workStock, position p + 1 for item p
    SHORT shownIndex = kNone;     // the list position the spin buttons show
    bool spunSource = false;      // the user has spun that drive since the position came up
    bool spunTarget = false;
};

EditorState* stateOf(HWND dialog)
{
    return static_cast<EditorState*>(WinQueryWindowPtr(dialog, QWL_USER));
}

bool hasDrives(const NameListEditor& e)
{
    return e.source != 0;
}

HWND item(HWND dialog, USHORT id)
{
    return WinWindowFromID(dialog, id);
}

void enable(HWND dialog, USHORT id, bool on)
{
    if (id)
        WinEnableWindow(item(dialog, id), on ? TRUE : FALSE);
}

SHORT selection(HWND dialog, const NameListEditor& e)
{
    return static_cast<SHORT>(SHORT1FROMMR(
        WinSendDlgItemMsg(dialog, e.list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0)));
}

void select(HWND dialog, const NameListEditor& e, SHORT index)
{
    WinSendDlgItemMsg(dialog, e.list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(index)), MPFROMSHORT(TRUE));
}

// An item's text, at most `limit` characters.
void itemText(HWND dialog, const NameListEditor& e, SHORT index, std::size_t limit, char* out)
{
    WinSendDlgItemMsg(dialog, e.list, LM_QUERYITEMTEXT,
                      MPFROM2SHORT(static_cast<USHORT>(index), static_cast<USHORT>(limit + 1)), MPFROMP(out));
}

// The typed name, cut to what the table keeps from the field.
void typedName(HWND dialog, const NameListEditor& e, char* out)
{
    WinQueryDlgItemText(dialog, e.name, static_cast<LONG>(e.keptFromField + 1), out);
}

char letterAt(SHORT position)
{
    return static_cast<char>('B' + position);
}

// Control states by mode. In idle, Add is enabled below the maximum, and
// Delete, Change and the drive spin buttons while the list is not empty.
enum class When { Never, BelowMaximum, NotEmpty };

struct ControlStates {
    EditMode mode;
    bool list, name, remap;
    When add, others;
};

constexpr ControlStates kControlStates[] = {
    // mode               list   name   remap  Add                 Delete, Change, drives
    {EditMode::Idle,     true,  false, false, When::BelowMaximum, When::NotEmpty},
    {EditMode::Adding,   false, true,  false, When::Never,        When::Never},
    {EditMode::Changing, false, true,  true,  When::Never,        When::Never},
};

bool holds(When when, const EditorState& s)
{
    switch (when) {
    case When::BelowMaximum: return s.workCount < s.editor->maximum;
    case When::NotEmpty: return s.workCount > 0;
    case When::Never: break;
    }
    return false;
}

void applyControlStates(HWND dialog, const EditorState& s)
{
    const NameListEditor& e = *s.editor;
    for (const ControlStates& c : kControlStates) {
        if (c.mode != s.mode)
            continue;
        enable(dialog, e.list, c.list);
        enable(dialog, e.name, c.name);
        enable(dialog, e.remap, c.remap);
        enable(dialog, e.add, holds(c.add, s));
        for (USHORT id : {e.del, e.change, e.source, e.target})
            enable(dialog, id, holds(c.others, s));
    }
}

// --- Drives (disk types) --------------------------------------------------

void showDriveWords(HWND dialog, const EditorState& s)
{
    const NameListEditor& e = *s.editor;
    ShowDriveWords(item(dialog, e.driveWords), item(dialog, e.source), item(dialog, e.target));
}

// The spin buttons' choice goes into the shown position's drives.
void storeShownDrives(HWND dialog, EditorState& s)
{
    if (s.shownIndex == kNone)
        return;
    Carried& c = s.work[s.shownIndex + 1];
    c.source = ChosenDrive(item(dialog, s.editor->source), c.source, s.spunSource);
    c.target = ChosenDrive(item(dialog, s.editor->target), c.target, s.spunTarget);
}

MRESULT onSelect(HWND dialog, EditorState& s)
{
    storeShownDrives(dialog, s);
    s.shownIndex = selection(dialog, *s.editor);
    if (s.shownIndex != kNone) {
        const Carried& c = s.work[s.shownIndex + 1];
        ShowDrive(item(dialog, s.editor->source), c.source);
        ShowDrive(item(dialog, s.editor->target), c.target);
    }
    showDriveWords(dialog, s);
    s.spunSource = s.spunTarget = false;
    return 0;
}

// An arrow of a drive's spin button pressed by the user.
MRESULT onSpin(HWND dialog, EditorState& s, USHORT id)
{
    if (id == s.editor->source)
        s.spunSource = true;
    else if (id == s.editor->target)
        s.spunTarget = true;
    return 0;
}

void carryFromTable(EditorState& s, USHORT count)
{
    for (USHORT slot = 1; slot <= count; ++slot) {
        const DiskType& t = definitionTables.diskTypes[slot];
        s.work[slot] = {t.sourceDrive, t.targetDrive, t.blankStock};
    }
}

// --- Opening --------------------------------------------------------------

MRESULT onInit(HWND dialog, const NameListEditor& e)
{
    auto* s = new EditorState{&e};
    WinSetWindowPtr(dialog, QWL_USER, s);
    if (helpInstance)
        WinAssociateHelpInstance(helpInstance, dialog);

    const USHORT count = *e.count;
    for (USHORT slot = 1; slot <= count; ++slot)
        WinSendDlgItemMsg(dialog, e.list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                          MPFROMP(e.slotName(slot)));
    if (hasDrives(e)) {
        carryFromTable(*s, count);
        OfferDrives(item(dialog, e.source));
        OfferDrives(item(dialog, e.target));
        showDriveWords(dialog, *s);
    }
    s->remap = IdentityRemap(count);
    s->mode = EditMode::Idle;
    s->workCount = static_cast<SHORT>(count);
    applyControlStates(dialog, *s);
    if (count > 0)
        select(dialog, e, 0);  // for disk types, the selection notification shows its drives

    CenterDialog(dialog, HWND_DESKTOP);
    return FALSE;  // the dialog manager gives the focus to the list box
}

// --- Add, Change, Delete --------------------------------------------------

void onAdd(HWND dialog, EditorState& s)
{
    s.mode = EditMode::Adding;
    applyControlStates(dialog, s);
    WinSetFocus(HWND_DESKTOP, item(dialog, s.editor->name));
}

void onChange(HWND dialog, EditorState& s)
{
    const NameListEditor& e = *s.editor;
    const SHORT selected = selection(dialog, e);
    if (selected == kNone)
        return;
    s.mode = EditMode::Changing;
    applyControlStates(dialog, s);
    WinSendDlgItemMsg(dialog, e.remap, BM_SETCHECK, MPFROMSHORT(0), 0);
    char name[kNameBuffer] = {};
    itemText(dialog, e, selected, e.readFromItem, name);
    WinSetDlgItemText(dialog, e.name, name);
    WinSetFocus(HWND_DESKTOP, item(dialog, e.name));
}

void closeGap(EditorState& s, SHORT position)
{
    for (SHORT p = position + 1; p < s.workCount; ++p)
        s.work[p] = s.work[p + 1];
}

void onDelete(HWND dialog, EditorState& s)
{
    const NameListEditor& e = *s.editor;
    const SHORT selected = selection(dialog, e);
    if (selected == kNone)
        return;
    if (ShowMessage(e.deleteMessage, MB_YESNO | MB_ICONEXCLAMATION) != MBID_YES)
        return;
    if (e.markDirty == MarkDirty::OnConfirmedDelete)
        catalogDirty = 1;

    WinSendDlgItemMsg(dialog, e.list, LM_DELETEITEM, MPFROMSHORT(static_cast<USHORT>(selected)), 0);
    RemapDeleted(s.remap, letterAt(selected));
    if (hasDrives(e))
        closeGap(s, selected);
    --s.workCount;
    s.shownIndex = kNone;  // the deleted item's spin values are dropped
    applyControlStates(dialog, s);
    if (e.afterDelete == AfterDelete::FirstSelected && s.workCount > 0)
        select(dialog, e, 0);
}

// --- Leaving adding or changing -------------------------------------------

void returnToIdle(HWND dialog, EditorState& s)
{
    const NameListEditor& e = *s.editor;
    WinSetDlgItemText(dialog, e.name, "");
    WinSendDlgItemMsg(dialog, e.remap, BM_SETCHECK, MPFROMSHORT(0), 0);
    s.mode = EditMode::Idle;
    applyControlStates(dialog, s);
    // The entry field just went grey under the focus; the list is where the
    // user goes on from.
    WinSetFocus(HWND_DESKTOP, item(dialog, e.list));
}

void takeAdded(HWND dialog, EditorState& s)
{
    const NameListEditor& e = *s.editor;
    char name[kNameBuffer] = {};
    typedName(dialog, e, name);
    WinSendDlgItemMsg(dialog, e.list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(name));
    ++s.workCount;
    s.work[s.workCount] = {NO_DRIVE, NO_DRIVE, 0};
    returnToIdle(dialog, s);
    if (e.afterAdd == AfterAdd::NewSelected)
        select(dialog, e, static_cast<SHORT>(s.workCount - 1));
}

void takeChanged(HWND dialog, EditorState& s)
{
    const NameListEditor& e = *s.editor;
    const SHORT selected = selection(dialog, e);
    char name[kNameBuffer] = {};
    typedName(dialog, e, name);
    if (selected != kNone) {
        WinSendDlgItemMsg(dialog, e.list, LM_SETITEMTEXT, MPFROMSHORT(static_cast<USHORT>(selected)), MPFROMP(name));
        const bool detach = SHORT1FROMMR(WinSendDlgItemMsg(dialog, e.remap, BM_QUERYCHECK, 0, 0)) == 1;
        if (detach) {
            RemapDetached(s.remap, letterAt(selected));
            if (e.onDetach == OnDetach::EmptyStock)
                s.work[selected + 1].stock = 0;
        }
    }
    returnToIdle(dialog, s);
}

// --- Commit ---------------------------------------------------------------

void writeSlot(const EditorState& s, int slot, const char* name, int position)
{
    const NameListEditor& e = *s.editor;
    char* target = e.slotName(slot);
    std::strncpy(target, name, e.readFromItem);
    target[e.readFromItem] = '\0';
    if (hasDrives(e)) {
        DiskType& t = definitionTables.diskTypes[slot];
        t.sourceDrive = s.work[position].source;
        t.targetDrive = s.work[position].target;
        t.blankStock = s.work[position].stock;
    }
}

void commit(HWND dialog, EditorState& s)
{
    const NameListEditor& e = *s.editor;
    if (hasDrives(e))
        storeShownDrives(dialog, s);

    // names[i] is list item i - 1, as it will be stored.
    char names[REMAP_TABLE_SIZE][kNameBuffer] = {};
    const char* byPosition[REMAP_TABLE_SIZE] = {};
    const USHORT count = static_cast<USHORT>(s.workCount);
    for (USHORT i = 1; i <= count; ++i) {
        itemText(dialog, e, static_cast<SHORT>(i - 1), e.readFromItem, names[i]);
        byPosition[i] = names[i];
    }

    USHORT rank[REMAP_TABLE_SIZE] = {};
    if (e.order == CommitOrder::SortedByName) {
        SortRanks(byPosition, count, rank);
    } else {
        for (USHORT i = 1; i <= count; ++i)
            rank[i] = i;
    }
    *e.count = count;
    for (USHORT i = 1; i <= count; ++i)
        writeSlot(s, rank[i], names[i], i);
    if (e.order == CommitOrder::SortedByName)
        RemapThroughRanks(s.remap, rank, count);

    RemapEntries(e.dialogId, s.remap);
    catalogDirty = 1;
    WinDismissDlg(dialog, DID_OK);
}

// --- Commands -------------------------------------------------------------

void onOk(HWND dialog, EditorState& s)
{
    switch (s.mode) {
    case EditMode::Adding: takeAdded(dialog, s); break;
    case EditMode::Changing: takeChanged(dialog, s); break;
    case EditMode::Idle: commit(dialog, s); break;
    }
}

// TRUE when the dialog goes on; FALSE hands Cancel to the default
// processing, which ends the dialog.
bool onCancel(HWND dialog, EditorState& s)
{
    if (s.mode == EditMode::Idle)
        return false;
    returnToIdle(dialog, s);
    return true;
}

MRESULT onCommand(HWND dialog, EditorState& s, MPARAM mp1, MPARAM mp2)
{
    const NameListEditor& e = *s.editor;
    const USHORT id = SHORT1FROMMP(mp1);
    if (id == DID_OK) {
        onOk(dialog, s);
        return 0;
    }
    if (id == DID_CANCEL)
        return onCancel(dialog, s) ? 0 : WinDefDlgProc(dialog, WM_COMMAND, mp1, mp2);
    if (id != e.add && id != e.del && id != e.change)
        return WinDefDlgProc(dialog, WM_COMMAND, mp1, mp2);
    // The three buttons are disabled outside idle (Add also at the maximum),
    // so a command that comes anyway is not taken there.
    if (s.mode != EditMode::Idle)
        return 0;
    if (id == e.add && s.workCount < e.maximum)
        onAdd(dialog, s);
    else if (id == e.change)
        onChange(dialog, s);
    else if (id == e.del)
        onDelete(dialog, s);
    return 0;
}

MRESULT onDestroy(HWND dialog, MPARAM mp1, MPARAM mp2)
{
    delete stateOf(dialog);
    WinSetWindowPtr(dialog, QWL_USER, nullptr);
    return WinDefDlgProc(dialog, WM_DESTROY, mp1, mp2);
}
}  // namespace

MRESULT NameListDlgProc(const NameListEditor& editor, HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2)
{
    if (message == WM_INITDLG)
        return onInit(dialog, editor);
    EditorState* s = stateOf(dialog);
    if (!s)
        return WinDefDlgProc(dialog, message, mp1, mp2);
    switch (message) {
    case WM_COMMAND:
        return onCommand(dialog, *s, mp1, mp2);
    case WM_CONTROL:
        if (hasDrives(editor) && SHORT1FROMMP(mp1) == editor.list && SHORT2FROMMP(mp1) == LN_SELECT)
            return onSelect(dialog, *s);
        if (hasDrives(editor) && IsUserSpin(SHORT2FROMMP(mp1)))
            return onSpin(dialog, *s, SHORT1FROMMP(mp1));
        // What the words say follows the spin buttons; the choice is stored as before.
        if (hasDrives(editor) && SHORT2FROMMP(mp1) == SPBN_CHANGE &&
            (SHORT1FROMMP(mp1) == editor.source || SHORT1FROMMP(mp1) == editor.target)) {
            showDriveWords(dialog, *s);
            return 0;
        }
        break;
    case WM_DESTROY:
        return onDestroy(dialog, mp1, mp2);
    }
    return WinDefDlgProc(dialog, message, mp1, mp2);
}
