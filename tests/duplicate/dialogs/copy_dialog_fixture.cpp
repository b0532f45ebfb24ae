/*
 * Runs the real copy progress dialog on the calling thread while a second thread plays the user.
 * The constructor fills state that outlives one test (drive table, disk type table, stop event)
 * and the destructor clears it again. runDialog blocks in the dialog until the second thread's
 * steps have ended it. Those steps press buttons and poll the window texts with LookAt, then let
 * the dialog finish its current message through SettledLook before they return what they saw.
 */
#include "tests/duplicate/dialogs/copy_dialog_fixture.h"

#include <cstring>
#include <sstream>
#include <thread>

#include "catalog/definition_tables.h"
#include "duplicate/dialogs/copy_progress_dialog.h"
#include "duplicate/workers/progress_messages.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives/drive_table.h"
#include "platform/dos/drives/standard_formats.h"
#include "platform/pm/pm.h"
#include "program_state/message_catalogue.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"

namespace copy_dialog_testing {

using namespace dos::drives;

BIOSPARAMETERBLOCK MediumOf(const char* format)
{
    return ParameterBlockOf(*FormatNamed(format));
}

std::vector<std::vector<std::string>> LogLines(const std::string& text)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        // An empty field in the middle is kept but one after the last tab is not: "a\t\tb" gives
        // three fields, "a\t" gives one.
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        lines.push_back(fields);
    }
    return lines;
}

std::vector<BYTE> Pattern(std::size_t bytes, BYTE seed)
{
    std::vector<BYTE> p(bytes);
    // i * 31 alone repeats after 256 bytes and would make the 9216-byte tracks of a 1.44M disk
    // identical; i / 9216 adds the track number. With seed 0, byte 0 is 0 and byte 9216 is 1, so a
    // track written in the wrong place shows.
    for (std::size_t i = 0; i < bytes; ++i)
        p[i] = static_cast<BYTE>(i * 31 + i / 9216 + seed);
    return p;
}

Look LookAt(HWND dialog)
{
    const HWND action = WinWindowFromID(dialog, DID_OK);
    return Look{User::textOf(action),
                WinIsWindowEnabled(action) == TRUE,
                WinIsWindowEnabled(WinWindowFromID(dialog, DID_CANCEL)) == TRUE,
                User::textOf(WinWindowFromID(dialog, PROGRESS_BALLOON)),
                User::textOf(WinWindowFromID(dialog, PROGRESS_COPY)),
                User::textOf(WinWindowFromID(dialog, PROGRESS_DISK))};
}

std::ostream& operator<<(std::ostream& out, const Look& look)
{
    return out << "{" << look.action << (look.actionEnabled ? "" : " (disabled)") << ", cancel "
               << (look.cancelEnabled ? "enabled" : "disabled") << ", \"" << look.balloon << "\", copy "
               << look.copy << ", disk " << look.disk << "}";
}

CopyDialog::CopyDialog()
{
    pm::clearMessageBoxLog();
    PmBindExecutableResources(&BrinekegResources());
    EXPECT_TRUE(LoadMessageCatalogue(pm.hab()));
    DosCreateEventSem(nullptr, &stopEvent, DC_SEM_SHARED, FALSE);
    source = std::make_shared<TestDrive>(MediumOf("1.44M"));
    source->fill(Pattern(1474560));
    target = std::make_shared<TestDrive>(MediumOf("1.44M"));
    SetDriveTable({{'A', source}, {'B', target}});

    DiskType& floppy = definitionTables.diskTypes[1];
    std::strcpy(floppy.name, "Floppy");
    floppy.sourceDrive = 'A';
    floppy.targetDrive = 'B';
    definitionTables.diskTypeCount = 1;
    entry.name = "Monkey Island";
    entry.diskType = 'B';
    useEntry(1, 1);
    job.entry = &entry;
}

CopyDialog::~CopyDialog()
{
    FreeCopyBuffers(job);
    SetDriveTable({});
    DosCloseEventSem(stopEvent);
    stopEvent = 0;
    definitionTables.diskTypes[1] = DiskType{};
    definitionTables.diskTypeCount = 0;
}

void CopyDialog::useEntry(LONG disks, USHORT copies)
{
    entry.diskCount = disks;
    job.copies = copies;
}

ULONG CopyDialog::runDialog(const std::function<void(User&, HWND dialog)>& steps)
{
    // A fatal assertion in the steps returns from the steps alone; the close message after them is
    // still posted and the dialog on the main thread ends.
    std::thread actor([&] {
        User user;
        HWND dialog = user.waitForTopLevel(DLG_COPY_PROGRESS);
        ASSERT_NE(dialog, 0u) << "dialog 1600 did not open";
        waitForPrompt(user, dialog, "~Read");
        steps(user, dialog);
        // A dialog the steps left open is closed, so the test ends; one they
        // already ended takes nothing after its end.
        WinPostMsg(dialog, WM_CLOSE, 0, 0);
    });
    const ULONG result = WinDlgBox(HWND_DESKTOP, 0, CopyProgressDlgProc, NULLHANDLE, DLG_COPY_PROGRESS, &job);
    // Joined before returning, so what the steps wrote into the test's locals is complete when the
    // test reads it.
    actor.join();
    return result;
}

// A message sent from another thread is handled only between two messages.
Look SettledLook(HWND dialog)
{
    WinSendMsg(dialog, WM_NULL, 0, 0);
    return LookAt(dialog);
}

Look CopyDialog::waitForPrompt(User& user, HWND dialog, const std::string& action)
{
    user.waitFor([&] {
        const Look look = LookAt(dialog);
        return look.actionEnabled && look.action == action;
    });
    return SettledLook(dialog);
}

Look CopyDialog::step(User& user, HWND dialog, const std::string& next)
{
    // The button is disabled while the step runs; the prompt comes back enabled.
    const Look before = SettledLook(dialog);
    user.pressButton(dialog, DID_OK);
    user.waitFor([&] {
        const Look look = LookAt(dialog);
        // The old prompt can still be on show just after the press, so the same caption is not
        // enough: from "~Write" at copy "1 of 2" to "~Write" at "2 of 2" the copy field is the
        // proof. A step that leads back to an unchanged prompt therefore cannot be awaited here.
        return look.actionEnabled && look.action == next &&
               (look.copy != before.copy || look.disk != before.disk || look.action != before.action);
    });
    return SettledLook(dialog);
}

void CopyDialog::endWithOk(User& user, HWND dialog)
{
    user.pressButton(dialog, DID_OK);
    EXPECT_TRUE(user.waitFor([&] { return !WinIsWindow(0, dialog); }));
}

HWND CopyDialog::askToAbandon(User& user, HWND dialog)
{
    user.pressButton(dialog, DID_CANCEL);
    HWND confirmation = user.waitForTopLevel(DLG_CONFIRM_ABANDON);
    if (confirmation)
        user.waitForFocusIn(confirmation);
    return confirmation;
}

}  // namespace copy_dialog_testing
