// WinFileDlg: the record it takes and fills, the kind of choice it asks for,
// the user's last choice counting, and the ways it ends.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

#include "platform/automation/user.h"
#include "platform/pm/pm.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;
using automation::FileDialogLook;
using automation::User;

namespace {

// Leaves the last byte of the path buffer at the zero it was initialised with, so even a path that
// is too long ends properly.
FILEDLG record(ULONG flags, const char* path)
{
    FILEDLG fd{};
    fd.cbSize = sizeof fd;
    fd.fl = flags;
    std::strncpy(fd.szFullFile, path, sizeof fd.szFullFile - 1);
    return fd;
}

// As WinFileDlg blocks the test's thread until the dialog ends, `run` plays the user on a second
// thread and joins it before returning. What the callback wrote can then be read without a race.
class FileDialog : public ::testing::Test {
protected:
    Watchdog watchdog{30s, "file dialog test"};
    PmThread thread;

    // Runs the dialog here while `user` acts on it from a thread of its own.
    HWND run(FILEDLG* fd, const std::function<void(User&, HWND)>& user)
    {
        std::thread actor([&] {
            User u;
            HWND dialog = u.waitForTopLevel(PM_FILEDIALOG_ID);
            // On failure this leaves the lambda only, without calling `user`.
            ASSERT_NE(dialog, 0u);
            user(u, dialog);
        });
        HWND shown = WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, fd);
        actor.join();
        return shown;
    }
};

}  // namespace

TEST_F(FileDialog, OpensOnTheGivenPathAsTheKindAskedAndGivesBackTheLastChoice)
{
    // `choices` are made in order and only the last may end up in the record: the folder row picks
    // /tmp and then /srv/floppies, and must return /srv/floppies.
    struct Row {
        const char* name;
        ULONG flags;
        PmFileDialogKind kind;
        std::vector<std::string> choices;
        const char* title;
    };
    const Row rows[] = {
        {"a file to read", FDS_OPEN_DIALOG, PmFileDialogKind::OpenFile, {"/tmp/a.img"}, "Open"},
        {"a file to write", FDS_SAVEAS_DIALOG | FDS_CENTER, PmFileDialogKind::SaveFile, {"/tmp/new.img"}, "Save As"},
        {"a folder, chosen twice", FDS_FOLDER_DIALOG, PmFileDialogKind::Folder, {"/tmp", "/srv/floppies"},
         "Folder"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FILEDLG fd = record(row.flags, "/home/jim/disk.img");
        FileDialogLook look;
        std::string title;
        HWND shown = run(&fd, [&](User& u, HWND dialog) {
            // Looked at before any choice is posted, so `look` holds the path the dialog opened on
            // and not one picked later.
            User::fileDialogLook(dialog, &look);
            title = User::textOf(dialog);
            for (const std::string& path : row.choices)
                PmPostFileChoice(dialog, path);
            // Sent after the choices and without a wait, so the result depends on the dialog
            // handling them in the order they came.
            PmPostFileDialogButton(dialog, DID_OK);
        });
        EXPECT_NE(shown, 0u);
        EXPECT_EQ(look.kind, row.kind);
        EXPECT_EQ(look.path, "/home/jim/disk.img");
        EXPECT_EQ(title, row.title);
        EXPECT_EQ(fd.lReturn, static_cast<LONG>(DID_OK));
        EXPECT_EQ(std::string(fd.szFullFile), row.choices.back());
    }
}

TEST_F(FileDialog, CancelAndEscapeLeaveThePathAsItWas)
{
    struct Row {
        const char* name;
        std::function<void(User&, HWND)> user;
    };
    // The last row ends with OK but still counts as cancelled: the empty path replaces the
    // starting one, which leaves nothing to return, so the record keeps its old path and gets
    // DID_CANCEL.
    const Row rows[] = {
        {"Cancel after a choice",
         [](User& u, HWND dialog) {
             PmPostFileChoice(dialog, "/tmp/other.img");
             u.cancelFileDialog(dialog);
         }},
        {"Escape", [](User& u, HWND dialog) {
             // The key goes to the window with the focus, so the dialog must have it first.
             u.waitForFocusIn(dialog);
             u.pressKey(VK_ESC);
         }},
        {"OK without a choice of an empty start", [](User&, HWND dialog) {
             PmPostFileChoice(dialog, "");
             PmPostFileDialogButton(dialog, DID_OK);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FILEDLG fd = record(FDS_OPEN_DIALOG, "/home/jim/disk.img");
        run(&fd, row.user);
        EXPECT_EQ(fd.lReturn, static_cast<LONG>(DID_CANCEL));
        EXPECT_EQ(std::string(fd.szFullFile), "/home/jim/disk.img");
    }
}

TEST_F(FileDialog, ARecordThatAsksForNoOneKindIsRefused)
{
    // Exactly one kind has to be asked for: 0 names none, and open together with folder names two.
    for (ULONG flags : {ULONG{0}, FDS_OPEN_DIALOG | FDS_FOLDER_DIALOG}) {
        FILEDLG fd = record(flags, "");
        EXPECT_EQ(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fd), 0u) << flags;
    }
    FILEDLG wrongSize = record(FDS_OPEN_DIALOG, "");
    wrongSize.cbSize = 3;
    EXPECT_EQ(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &wrongSize), 0u);
    // A refusal must not leave a dialog behind on the screen.
    EXPECT_EQ(User::findTopLevel(PM_FILEDIALOG_ID), 0u);
}
