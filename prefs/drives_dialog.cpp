/*
 * Runs the dialog that edits the drive letters. onInit reads the configuration into a DrivesState
 * kept in the window word, and the edits change its rows; only OK hands them to SaveDriveRows.
 * Display goes one way: fillList selects a list item, the selection notification calls showRow,
 * which sets the controls and ends in refreshShown and enableFor. User changes come back through
 * onControl into the shown row. The filling flag keeps the two directions apart, so that setting a
 * control from a row does not count as an edit.
 */
#include "prefs/drives_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/atomic_file.h"
#include "platform/base/cp437.h"
#include "platform/base/user_directories.h"
#include "platform/dos/drives/drive_config.h"
#include "platform/dos/drives/drive_detection.h"
#include "platform/pm/desktop_folder.h"
#include "platform/pm/pm.h"
#include "prefs/drive_rows.h"
#include "prefs/drives_file.h"
#include "program_state/center_dialog.h"
#include "program_state/drive_words.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"

using dos::drives::DriveKind;

namespace {

// The path field's text limit and, with one more byte for the terminating null, the size of the
// buffer it is read into; the two must stay in step.
constexpr SHORT kPathLimit = 1023;
constexpr unsigned kFolderMode = 0755;

// The boxes the dialog shows, by what they say.
enum class DrivesBox {
    PathMistake,
    OverMistakes,
    NotWritten,
    FolderNotShown,
    NameNotShown,
};

struct BoxText {
    DrivesBox which;
    PCSZ caption;
    PCSZ text;
    ULONG style;
};

// Each DrivesBox value needs an entry, since showBox uses what it finds without a check. The
// detail is appended directly to the text, so a text that takes one ends in a space or a blank
// line.
constexpr BoxText kBoxes[] = {
    {DrivesBox::PathMistake, "Avast!", "That path will not hold a drive: ", MB_OK | MB_ICONEXCLAMATION},
    {DrivesBox::OverMistakes, "Shivver me timbers!",
     "drives.conf has mistakes in it.  Write yer changes into it anyway?  The sections ye did not "
     "change stay as they are, mistakes and all.\n\n",
     MB_YESNO | MB_ICONQUESTION},
    {DrivesBox::NotWritten, "ARRGH!", "drives.conf could not be written, so the drives stay as they were.\n\n",
     MB_OK | MB_ICONEXCLAMATION},
    {DrivesBox::FolderNotShown, "Avast!", "The folder could not be shown: ", MB_OK | MB_ICONEXCLAMATION},
    {DrivesBox::NameNotShown, "Avast!",
     "That name has letters this program cannot show.  Rename it, or choose another.", MB_OK | MB_ICONEXCLAMATION},
};

// Returns the button pressed, which matters for the yes-or-no box only.
ULONG showBox(HWND dialog, DrivesBox which, const std::string& detail = {})
{
    const BoxText* box = std::find_if(std::begin(kBoxes), std::end(kBoxes),
                                      [&](const BoxText& b) { return b.which == which; });
    const std::string text = std::string(box->text) + detail;
    return WinMessageBox(HWND_DESKTOP, dialog, text.c_str(), box->caption, 0, box->style);
}

// The dialog's working copy; it lives in the dialog's window word.
struct DrivesState {
    std::vector<DriveRow> rows;                        // in letter order, one per list item
    std::vector<dos::drives::DriveProblem> problems;   // of the file as read at opening
    bool removedAny = false;                           // a letter was removed
    int shown = -1;                                    // the row on display, -1 none
    dos::drives::DriveDetection detection;             // what Detect found last
    bool filling = false;  // the dialog sets its controls: their notifications are not the user's
};

DrivesState* stateOf(HWND dialog)
{
    return static_cast<DrivesState*>(WinQueryWindowPtr(dialog, QWL_USER));
}

HWND item(HWND dialog, USHORT id)
{
    return WinWindowFromID(dialog, id);
}

// The cast to a signed SHORT turns the list's "none selected" answer into a negative number, which
// is what the callers test for.
SHORT selectionOf(HWND dialog, USHORT list)
{
    return static_cast<SHORT>(SHORT1FROMMR(
        WinSendDlgItemMsg(dialog, list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0)));
}

std::string pathFieldText(HWND dialog)
{
    // Zeroed and one byte longer than the field's limit, so the text is terminated. The field
    // holds code page 437, while a row's path is kept in the file system's bytes.
    char text[kPathLimit + 1] = {};
    WinQueryDlgItemText(dialog, DRIVES_PATH, sizeof text, text);
    return platform::cp437ToUtf8(text);
}

// The row's path as the user typed it, made absolute where it can be.
std::string resolvedPath(const DriveRow& row)
{
    std::string why;
    // Text that cannot be a path yet, such as "disks/a.img" without a leading slash, comes back as
    // typed, so a half-typed path can still be shown.
    return TypedPath(row.path, &why).value_or(row.path);
}

// Works on a copy: the row keeps the text as typed, while the words need a path that stat can
// find, which "~/" is not.
DriveRow resolved(const DriveRow& row)
{
    DriveRow r = row;
    r.path = resolvedPath(row);
    return r;
}

// --- Showing a row ---------------------------------------------------------

void enableFor(HWND dialog, const DrivesState& s)
{
    // With no row shown, kind counts as None, so the path and option controls go off together with
    // Remove and Kind. A row without a kind leaves Remove and Kind on, so that one can be chosen.
    const bool any = s.shown >= 0;
    const RowKind kind = any ? s.rows[s.shown].kind : RowKind::None;
    WinEnableWindow(item(dialog, DRIVES_REMOVE), any);
    WinEnableWindow(item(dialog, DRIVES_KIND), any);
    WinEnableWindow(item(dialog, DRIVES_PATH), kind != RowKind::None);
    WinEnableWindow(item(dialog, DRIVES_BROWSE), kind != RowKind::None);
    for (USHORT id : {DRIVES_VERIFY, DRIVES_RESCUE, DRIVES_RETRIES})
        WinEnableWindow(item(dialog, id), kind != RowKind::None);
    WinEnableWindow(item(dialog, DRIVES_OPEN_FOLDER), kind == RowKind::Folder);
    // Needs a row but no kind, because useDetected sets the kind itself.
    WinEnableWindow(item(dialog, DRIVES_USE), any && !s.detection.drives.empty());
    // 26 rows use up A to Z, the letters freeLetter can give.
    WinEnableWindow(item(dialog, DRIVES_ADD), s.rows.size() < 26);
}

// The list line and the words of the shown row, after it changed.
void refreshShown(HWND dialog, DrivesState& s)
{
    // Leaves the path field alone, so onPathTyped can call this at each change without disturbing
    // what is being typed.
    if (s.shown < 0) {
        WinSetDlgItemText(dialog, DRIVES_WORDS, "No drive letters: add one.");
        enableFor(dialog, s);
        return;
    }
    const DriveRow& row = s.rows[s.shown];
    const DriveRow shownRow = resolved(row);
    WinSendDlgItemMsg(dialog, DRIVES_LIST, LM_SETITEMTEXT, MPFROMSHORT(static_cast<USHORT>(s.shown)),
                      MPFROMP(RowLine(shownRow).c_str()));
    WinSetDlgItemText(dialog, DRIVES_WORDS, RowWords(shownRow, s.problems).c_str());
    enableFor(dialog, s);
}

// Takes a row's index, or -1 for none. The row's values go into the controls under the filling
// flag; without it, setting the path would come back as EN_CHANGE and mark the row as changed.
void showRow(HWND dialog, DrivesState& s, int index)
{
    s.shown = index;
    s.filling = true;
    if (index >= 0) {
        const DriveRow& row = s.rows[index];
        // The item's index is the RowKind value, because onInit inserts the kinds in enum order.
        WinSendDlgItemMsg(dialog, DRIVES_KIND, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(row.kind)),
                          MPFROMSHORT(TRUE));
        const std::string path = platform::utf8ToCp437(HomeShortened(row.path)).value_or(row.path);
        WinSetDlgItemText(dialog, DRIVES_PATH, path.c_str());
        WinSendDlgItemMsg(dialog, DRIVES_VERIFY, BM_SETCHECK, MPFROMSHORT(row.verify ? 1 : 0), 0);
        WinSendDlgItemMsg(dialog, DRIVES_RESCUE, BM_SETCHECK, MPFROMSHORT(row.rescue ? 1 : 0), 0);
        WinSendDlgItemMsg(dialog, DRIVES_RETRIES, SPBM_SETCURRENTVALUE, MPFROMLONG(static_cast<ULONG>(row.retries)), 0);
    } else {
        WinSetDlgItemText(dialog, DRIVES_PATH, "");
    }
    s.filling = false;
    refreshShown(dialog, s);
}

// Rebuilds the whole list after rows were added or removed, as item numbers must match the indexes
// in rows. An index outside the rows, such as -1 for an empty list, shows no row.
void fillList(HWND dialog, DrivesState& s, int select)
{
    s.filling = true;
    WinSendDlgItemMsg(dialog, DRIVES_LIST, LM_DELETEALL, 0, 0);
    for (const DriveRow& row : s.rows)
        WinSendDlgItemMsg(dialog, DRIVES_LIST, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                          MPFROMP(RowLine(resolved(row)).c_str()));
    // Cleared before the selection below, because onControl drops notifications while it is set
    // and the row would not be shown.
    s.filling = false;
    // The old index may no longer fit the rows.
    s.shown = -1;
    if (select >= 0 && select < static_cast<int>(s.rows.size()))
        // Its selection notification shows the row.
        WinSendDlgItemMsg(dialog, DRIVES_LIST, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(select)),
                          MPFROMSHORT(TRUE));
    else
        showRow(dialog, s, -1);
}

// --- Detection --------------------------------------------------------------

void detect(HWND dialog, DrivesState& s)
{
    // Replaces the earlier findings; the list below is filled in the same order, so that an item's
    // index finds its drive in useDetected.
    s.detection = dos::drives::DetectDrives();
    WinSendDlgItemMsg(dialog, DRIVES_DETECTED, LM_DELETEALL, 0, 0);
    for (const dos::drives::DetectedDrive& d : s.detection.drives) {
        std::string line = d.path + "  " + d.description + (d.accessProblem.empty() ? "" : "  (no access)");
        line = platform::utf8ToCp437(line).value_or(line);
        WinSendDlgItemMsg(dialog, DRIVES_DETECTED, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                          MPFROMP(line.c_str()));
    }
    std::string notes;
    for (const std::string& note : s.detection.notes)
        notes += (notes.empty() ? "" : "\n") + note;
    // The list line says only "(no access)"; the reasons follow here, after the general notes, one
    // per line.
    for (const dos::drives::DetectedDrive& d : s.detection.drives)
        if (!d.accessProblem.empty())
            notes += (notes.empty() ? "" : "\n") + d.accessProblem;
    notes = platform::utf8ToCp437(notes).value_or(notes);
    WinSetDlgItemText(dialog, DRIVES_FOUND_NOTES, notes.c_str());
    if (!s.detection.drives.empty())
        WinSendDlgItemMsg(dialog, DRIVES_DETECTED, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    // The Use button depends on whether anything was found.
    enableFor(dialog, s);
}

// Reached from the Use button and from LN_ENTER in the list of found drives, so it checks for
// itself that a row is shown and a drive selected.
void useDetected(HWND dialog, DrivesState& s)
{
    const SHORT index = selectionOf(dialog, DRIVES_DETECTED);
    if (s.shown < 0 || index < 0 || index >= static_cast<SHORT>(s.detection.drives.size()))
        return;
    const dos::drives::DetectedDrive& d = s.detection.drives[index];
    DriveRow& row = s.rows[s.shown];
    row.kind = d.kind == DriveKind::UsbFloppy ? RowKind::UsbFloppy : RowKind::Floppy;
    row.path = d.path;
    row.changed = true;
    // Kind and path both changed, so the controls are set again, not just the list line and the
    // words.
    showRow(dialog, s, s.shown);
}

// --- Editing ------------------------------------------------------------------

void onKindChosen(HWND dialog, DrivesState& s)
{
    const SHORT index = selectionOf(dialog, DRIVES_KIND);
    if (s.shown < 0 || index < 0 || index >= ROW_KIND_COUNT)
        return;
    DriveRow& row = s.rows[s.shown];
    // Choosing the kind the row already has is no edit: the row must not be marked as changed for
    // it.
    if (row.kind == static_cast<RowKind>(index))
        return;
    row.kind = static_cast<RowKind>(index);
    row.changed = true;
    refreshShown(dialog, s);
}

void onPathTyped(HWND dialog, DrivesState& s)
{
    if (s.shown < 0)
        return;
    DriveRow& row = s.rows[s.shown];
    // Kept as typed, "~/" and all; pathsResolved makes it absolute on OK.
    row.path = pathFieldText(dialog);
    row.changed = true;
    refreshShown(dialog, s);
}

bool checked(HWND dialog, USHORT id)
{
    return SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, 0, 0)) != 0;
}

// Verify, Rescue or Retries changed by the user.
void onCheckOrSpin(HWND dialog, DrivesState& s)
{
    if (s.shown < 0)
        return;
    DriveRow& row = s.rows[s.shown];
    row.verify = checked(dialog, DRIVES_VERIFY);
    row.rescue = checked(dialog, DRIVES_RESCUE);
    // Starts from the row's value, which stands if the query writes nothing.
    LONG retries = row.retries;
    WinSendDlgItemMsg(dialog, DRIVES_RETRIES, SPBM_QUERYVALUE, MPFROMP(&retries), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
    row.retries = static_cast<int>(std::clamp<LONG>(retries, 0, dos::drives::MaxReadRetries));
    row.changed = true;
}

// The chooser of the kind: a device or an image file to open, or a folder.
void browse(HWND dialog, DrivesState& s)
{
    if (s.shown < 0 || s.rows[s.shown].kind == RowKind::None)
        return;
    const DriveRow& row = s.rows[s.shown];
    FILEDLG fd{};
    fd.cbSize = sizeof fd;
    fd.fl = FDS_CENTER | (row.kind == RowKind::Folder ? FDS_FOLDER_DIALOG : FDS_OPEN_DIALOG);
    const bool device = row.kind == RowKind::Floppy || row.kind == RowKind::UsbFloppy;
    std::string start = resolvedPath(row);
    // An empty or relative path gives the chooser nowhere to open, so it starts at /dev for a
    // device and at the home for an image or a folder.
    if (start.empty() || !start.starts_with('/'))
        start = device ? "/dev" : platform::homeDirectory();
    // fd is zeroed and the path must be shorter than the field, so a terminating null is left
    // after it. A longer path is not copied, and the name stays empty.
    if (start.size() < sizeof fd.szFullFile)
        std::copy(start.begin(), start.end(), fd.szFullFile);
    if (!WinFileDlg(HWND_DESKTOP, dialog, &fd) || fd.lReturn != DID_OK)
        return;
    // No fallback to '?' here: the field's text is read back as the row's path, so a replaced
    // letter would name a different file.
    const std::optional<std::string> text = platform::utf8ToCp437(HomeShortened(fd.szFullFile));
    if (!text) {
        showBox(dialog, DrivesBox::NameNotShown);
        return;
    }
    // Its change notification takes the path into the row.
    WinSetDlgItemText(dialog, DRIVES_PATH, text->c_str());
}

void openFolder(HWND dialog, DrivesState& s)
{
    if (s.shown < 0 || s.rows[s.shown].kind != RowKind::Folder)
        return;
    std::string why;
    const std::optional<std::string> folder = TypedPath(s.rows[s.shown].path, &why);
    if (!folder) {
        showBox(dialog, DrivesBox::FolderNotShown, why + ".");
        return;
    }
    // The drive makes its folder on first use; shown now, it is made now.
    if (!base::makeDirectories(*folder, kFolderMode) || !PmOpenFolder(*folder))
        showBox(dialog, DrivesBox::FolderNotShown, HomeShortened(*folder) + ".");
    // The folder may have just been made, so the words about it can have changed.
    refreshShown(dialog, s);
}

// The first unused letter, so gaps are filled: with A and C taken it gives B. 0 when all 26 are in
// use.
char freeLetter(const DrivesState& s)
{
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (std::none_of(s.rows.begin(), s.rows.end(), [&](const DriveRow& r) { return r.letter == letter; }))
            return letter;
    return 0;
}

void addLetter(HWND dialog, DrivesState& s)
{
    const char letter = freeLetter(s);
    if (!letter)
        return;
    DriveRow row;
    row.letter = letter;
    row.changed = true;
    // Inserting before the first greater letter keeps the rows in order: B goes between A and C,
    // at index 1. With no greater letter it goes to the end.
    auto at = std::find_if(s.rows.begin(), s.rows.end(), [&](const DriveRow& r) { return r.letter > letter; });
    // Worked out before the insert, which can invalidate the iterator.
    const int index = static_cast<int>(at - s.rows.begin());
    s.rows.insert(at, row);
    fillList(dialog, s, index);
    // The new row has no kind yet, and choosing one is the next step.
    WinSetFocus(HWND_DESKTOP, item(dialog, DRIVES_KIND));
}

void removeLetter(HWND dialog, DrivesState& s)
{
    if (s.shown < 0)
        return;
    const int index = s.shown;
    s.rows.erase(s.rows.begin() + index);
    // The rows that are left show no trace of the removal, so the save has to be told of it.
    s.removedAny = true;
    // The selection stays at the same place, on the row that followed. After removing the last of
    // three, min(2, 1) selects index 1; after removing the only row, min(0, -1) gives -1 and
    // nothing is shown.
    fillList(dialog, s, std::min(index, static_cast<int>(s.rows.size()) - 1));
}

// --- OK -----------------------------------------------------------------------

// Every changed row with a kind needs a path that can be one; the first that
// has none is shown, with why.
bool pathsResolved(HWND dialog, DrivesState& s)
{
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        DriveRow& row = s.rows[i];
        // An unchanged row is passed over, so a mistake already in the file does not keep the user
        // from saving other letters. A row without a kind needs no path.
        if (!row.changed || row.kind == RowKind::None)
            continue;
        std::string why;
        if (std::optional<std::string> path = TypedPath(row.path, &why)) {
            row.path = *path;
            continue;
        }
        // Selecting the item brings its row into the controls, so the focus set below lands on the
        // path that is at fault.
        WinSendDlgItemMsg(dialog, DRIVES_LIST, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(i)), MPFROMSHORT(TRUE));
        showBox(dialog, DrivesBox::PathMistake, std::string(1, row.letter) + ": " + why + ".");
        WinSetFocus(HWND_DESKTOP, item(dialog, DRIVES_PATH));
        return false;
    }
    return true;
}

// One problem per line, with its line number unless that is 0, converted to code page 437 for the
// message box.
std::string problemLines(const std::vector<dos::drives::DriveProblem>& problems)
{
    std::string lines;
    for (const dos::drives::DriveProblem& p : problems)
        lines += (lines.empty() ? "" : "\n") + (p.line ? "line " + std::to_string(p.line) + ": " : std::string()) + p.what;
    return platform::utf8ToCp437(lines).value_or(lines);
}

// Leaves the dialog open, with the edits still in the rows, when a path is refused, the user says
// no to the mistakes, or the write fails. Only a finished save dismisses it.
void onOk(HWND dialog, DrivesState& s)
{
    if (!pathsResolved(dialog, s))
        return;
    // SaveDriveRows gets the question as a callback, and any answer but Yes counts as a refusal.
    const DrivesSaveResult saved = SaveDriveRows(s.rows, s.removedAny, [&](const auto& problems) {
        return showBox(dialog, DrivesBox::OverMistakes, problemLines(problems)) == MBID_YES;
    });
    if (saved.how == DrivesSaved::Declined)
        return;
    if (saved.how == DrivesSaved::Failed) {
        showBox(dialog, DrivesBox::NotWritten, platform::utf8ToCp437(saved.why).value_or(saved.why));
        return;
    }
    WinDismissDlg(dialog, DID_OK);
}

// --- Opening --------------------------------------------------------------------

MRESULT onInit(HWND dialog)
{
    // Stored in the window word before any control is filled, because the notifications that
    // follow find the state there. WM_DESTROY frees it.
    auto* s = new DrivesState;
    WinSetWindowPtr(dialog, QWL_USER, s);
    if (helpInstance)
        WinAssociateHelpInstance(helpInstance, dialog);
    const dos::drives::DriveConfigurationFile file = dos::drives::ReadDriveConfigurationFile();
    s->rows = RowsOf(file.config);
    s->problems = file.config.problems;
    // In enum order, since showRow and onKindChosen convert between item index and RowKind by a
    // cast.
    for (int k = 0; k < ROW_KIND_COUNT; ++k)
        WinSendDlgItemMsg(dialog, DRIVES_KIND, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                          MPFROMP(RowKindText(static_cast<RowKind>(k))));
    WinSendDlgItemMsg(dialog, DRIVES_PATH, EM_SETTEXTLIMIT, MPFROMSHORT(kPathLimit), 0);
    WinSendDlgItemMsg(dialog, DRIVES_RETRIES, SPBM_SETLIMITS, MPFROMLONG(dos::drives::MaxReadRetries), MPFROMLONG(0));
    // Before fillList, so that showing the first row already knows whether there is a found drive
    // for the Use button.
    detect(dialog, *s);
    fillList(dialog, *s, 0);
    CenterDialog(dialog, HWND_DESKTOP);
    return FALSE;  // the dialog manager gives the focus to the list
}

MRESULT onControl(HWND dialog, DrivesState& s, MPARAM mp1)
{
    // The low word of mp1 names the control, the high word says what happened to it.
    const USHORT id = SHORT1FROMMP(mp1);
    const USHORT code = SHORT2FROMMP(mp1);
    if (s.filling)
        return 0;
    if (id == DRIVES_LIST && code == LN_SELECT)
        showRow(dialog, s, selectionOf(dialog, DRIVES_LIST));
    else if (id == DRIVES_KIND && code == CBN_LBSELECT)
        onKindChosen(dialog, s);
    else if (id == DRIVES_PATH && code == EN_CHANGE)
        onPathTyped(dialog, s);
    else if ((id == DRIVES_VERIFY || id == DRIVES_RESCUE) && code == BN_CLICKED)
        onCheckOrSpin(dialog, s);
    else if (id == DRIVES_RETRIES && code == SPBN_CHANGE)
        onCheckOrSpin(dialog, s);
    else if (id == DRIVES_DETECTED && code == LN_ENTER)
        useDetected(dialog, s);
    return 0;
}

// OK and Cancel are answered here and not passed on, since the default procedure would dismiss the
// dialog even when onOk wants it to stay.
MRESULT onCommand(HWND dialog, DrivesState& s, MPARAM mp1, MPARAM mp2)
{
    switch (SHORT1FROMMP(mp1)) {
    case DRIVES_ADD:
        addLetter(dialog, s);
        return 0;
    case DRIVES_REMOVE:
        removeLetter(dialog, s);
        return 0;
    case DRIVES_BROWSE:
        browse(dialog, s);
        return 0;
    case DRIVES_OPEN_FOLDER:
        openFolder(dialog, s);
        return 0;
    case DRIVES_DETECT:
        detect(dialog, s);
        return 0;
    case DRIVES_USE:
        useDetected(dialog, s);
        return 0;
    case DID_OK:
        onOk(dialog, s);
        return 0;
    case DID_CANCEL:
        WinDismissDlg(dialog, DID_CANCEL);
        return 0;
    }
    return WinDefDlgProc(dialog, WM_COMMAND, mp1, mp2);
}

}  // namespace

MRESULT DrivesDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2)
{
    if (message == WM_INITDLG)
        return onInit(dialog);
    DrivesState* s = stateOf(dialog);
    // There is no state before WM_INITDLG or after WM_DESTROY; messages at those times get the
    // default handling.
    if (!s)
        return WinDefDlgProc(dialog, message, mp1, mp2);
    switch (message) {
    case WM_CONTROL:
        return onControl(dialog, *s, mp1);
    case WM_COMMAND:
        return onCommand(dialog, *s, mp1, mp2);
    case WM_DESTROY:
        // The window word is cleared after the delete, so that a later message finds null and not
        // the freed state.
        delete s;
        WinSetWindowPtr(dialog, QWL_USER, nullptr);
        break;
    }
    return WinDefDlgProc(dialog, message, mp1, mp2);
}
