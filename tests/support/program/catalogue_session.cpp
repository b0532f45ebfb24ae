/*
 * Builds the text of a data file, runs the program on it with a simulated user, and reads its
 * dialogs through window messages. SetUp gives each test two drives; run() then takes the user
 * past the opening message, hands the main window to the test's steps and ends the program from
 * the keyboard. The query functions need a live window handle, so they belong inside those steps,
 * while the dialog is still open.
 */
#include "tests/support/program/catalogue_session.h"

#include <cstdlib>

#include "platform/dos/drives/drive_table.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"
#include "tests/support/program/data_file_text.h"
#include "tests/support/program/program_run.h"

using automation::User;

namespace testing_support {

// The drive letters start after 15 columns: "Floppy" gets nine spaces before "AB". A longer name
// is not cut but pushes the letters to the right.
std::string diskTypeLine(const std::string& name, const std::string& drives)
{
    return padded(name, 15) + drives;
}

// Each count comes from its vector, so the headers agree with the lines below them. Definition
// lines get their CR LF here, while entries are appended unchanged and must bring their own, as
// those from entryLines do.
std::string catalogue(const Definitions& d, const std::vector<std::string>& entries)
{
    std::string out =
        lines({"BRINEKEG", "%VERSION=1.10", "%DISKTYPES=" + std::to_string(d.diskTypes.size())});
    for (const std::string& l : d.diskTypes)
        out += l + "\r\n";
    out += "%CLASSES=" + std::to_string(d.piracyClasses.size()) + "\r\n";
    for (const std::string& l : d.piracyClasses)
        out += l + "\r\n";
    out += "%SOFTWARETYPES=" + std::to_string(d.softwareTypes.size()) + "\r\n";
    for (const std::string& l : d.softwareTypes)
        out += l + "\r\n";
    out += "%BLANKS=" + d.blanks + "\r\n";
    out += "%NUMENTRYS=" + std::to_string(entries.size()) + "\r\n";
    for (const std::string& e : entries)
        out += e;
    return out;
}

void CatalogueSession::SetUp()
{
    pm::clearMessageBoxLog();
    configureDrives(2);
}

void CatalogueSession::TearDown()
{
    // The drive table lives outside the fixture, so it is emptied here to keep this test's images
    // from the next one.
    dos::drives::SetDriveTable({});
}

// A count of 2 writes [A] with A.img and [B] with B.img. Letters simply count up from 'A', so the
// count must not exceed 26.
void CatalogueSession::configureDrives(int count)
{
    std::string conf;
    for (int i = 0; i < count; ++i) {
        const char letter = static_cast<char>('A' + i);
        conf += std::string("[") + letter + "]\nimage = " + letter + ".img\n";
    }
    home.write("config/brinekeg/drives.conf", conf);
    dos::drives::reloadDriveTable();
}

// Call this before run(), which looks at the flag to decide whether there is an opening message to
// answer.
void CatalogueSession::useHelpLibrary(const char* directory)
{
    setenv("HELP", directory, 1);  // the scratch home puts HELP back
    helpLibrary_ = true;
}

int CatalogueSession::run(const std::function<void(User&, HWND)>& steps)
{
    return runProgram({}, [&](User& user) {
        if (!helpLibrary_)
            user.answerMessageBox(MBID_OK);  // no help library
        HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
        ASSERT_NE(frame, 0u);
        user.waitForFocusIn(frame);
        steps(user, frame);
        // The steps must have closed their dialogs by now: Alt+X is meant for the main window and
        // goes where the focus is.
        user.waitForFocusIn(frame);
        user.typeCharacter('x', KC_ALT);
    });
}

HWND CatalogueSession::openDialog(User& user, HWND frame, USHORT menuItem, USHORT dialogId)
{
    user.chooseMenuItem(frame, menuItem);
    HWND dialog = user.waitForTopLevel(dialogId);
    user.waitForFocusIn(dialog);
    return dialog;
}

void CatalogueSession::pressMnemonic(User& user, char letter)
{
    user.typeCharacter(letter, KC_ALT);
}

bool CatalogueSession::closed(User& user, HWND dialog)
{
    return user.waitFor([&] { return !WinIsWindow(0, dialog); });
}

std::vector<std::string> itemsOf(HWND dialog, USHORT list)
{
    std::vector<std::string> items;
    const auto count = SHORT1FROMMR(WinSendDlgItemMsg(dialog, list, LM_QUERYITEMCOUNT, 0, 0));
    for (USHORT i = 0; i < count; ++i) {
        // The buffer holds 63 characters and the terminator, so a longer item comes back
        // shortened.
        char text[64] = {};
        WinSendDlgItemMsg(dialog, list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), MPFROMP(text));
        items.emplace_back(text);
    }
    return items;
}

// The cast to a signed SHORT makes LIT_NONE come out as -1 when nothing is selected.
SHORT selectionOf(HWND dialog, USHORT list)
{
    return static_cast<SHORT>(SHORT1FROMMR(
        WinSendDlgItemMsg(dialog, list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0)));
}

LONG spinValueOf(HWND dialog, USHORT spin)
{
    // Stays -1 if the control does not fill it in.
    LONG v = -1;
    WinSendDlgItemMsg(dialog, spin, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
    return v;
}

LONG spinUpperLimitOf(HWND dialog, USHORT spin)
{
    LONG upper = -1, lower = -1;
    WinSendDlgItemMsg(dialog, spin, SPBM_QUERYLIMITS, MPFROMP(&upper), MPFROMP(&lower));
    return upper;
}

bool isEnabled(HWND dialog, USHORT id)
{
    return WinIsWindowEnabled(WinWindowFromID(dialog, id)) != FALSE;
}

// A three-state button in its indeterminate state answers 2 and so counts as not checked.
bool isChecked(HWND dialog, USHORT id)
{
    return SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, 0, 0)) == 1;
}

// The pointers refer to the container's own records, not copies, so use them only while the view
// still holds those records.
std::vector<CatalogRecord*> recordsOf(HWND frame)
{
    HWND view = WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), ID_DETAILSVIEW);
    std::vector<CatalogRecord*> records;
    auto* r = reinterpret_cast<CatalogRecord*>(
        WinSendMsg(view, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
    // The limit ends the walk even if the chain of records never does; a longer view yields its
    // first 1000.
    while (r && records.size() < 1000) {
        records.push_back(r);
        r = reinterpret_cast<CatalogRecord*>(
            WinSendMsg(view, CM_QUERYRECORD, MPFROMP(r), MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER)));
    }
    return records;
}

}  // namespace testing_support
