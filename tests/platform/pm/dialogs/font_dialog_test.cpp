// WinFontDlg: the record it takes and fills, the user's choices in order,
// the ways it ends, and Help sent to the owner only when asked for.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

#include "platform/automation/user.h"
#include "platform/pm/pm.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;
using automation::FontDialogLook;
using automation::User;

namespace {

// Value-initialising clears the fields not set here, so the record starts with no dialog
// procedure, no dialog id and an empty face in its attributes. `room` counts the bytes of `family`
// with the ending zero. The pointer is stored, not the text, so the buffer has to outlive the
// record.
FONTDLG record(char* family, USHORT room, FIXED size, ULONG flags)
{
    FONTDLG fd{};
    fd.cbSize = sizeof fd;
    fd.pszFamilyname = family;
    fd.usFamilyBufLen = room;
    fd.fxPointSize = size;
    fd.fl = flags;
    return fd;
}

// WinFontDlg holds the test's thread until the dialog ends, so each test hands `run` a callback
// that plays the user on a second thread. Members are destroyed in reverse order, which keeps the
// watchdog in place while the PM thread object and the recorder go down.
class FontDialog : public ::testing::Test {
protected:
    Watchdog watchdog{30s, "font dialog test"};
    PmThread thread;
    MessageRecorder recorder;
    HWND owner = 0;

    void SetUp() override
    {
        MessageRecorder::registerClass(thread.hab());
        // The Help test counts what the owner heard, so the other messages a window gets must not
        // be recorded.
        recorder.only({WM_HELP});
        owner = recorder.create(1, HWND_DESKTOP);
        WinShowWindow(owner, TRUE);
    }
    void TearDown() override { WinDestroyWindow(owner); }

    // Runs the dialog here while `user` acts on it from a thread of its own.
    HWND run(FONTDLG* fd, const std::function<void(User&, HWND)>& user)
    {
        // The actor has to be started before WinFontDlg, since nothing after that call runs until
        // the dialog is over.
        std::thread actor([&] {
            User u;
            HWND dialog = u.waitForTopLevel(PM_FONTDIALOG_ID);
            // ASSERT_NE returns from this lambda alone: the failure is recorded and `user` is not
            // called, but the test's own thread carries on.
            ASSERT_NE(dialog, 0u);
            user(u, dialog);
        });
        HWND shown = WinFontDlg(HWND_DESKTOP, owner, fd);
        // After the join, the locals that the callback wrote by reference can be read on this
        // thread without a race, and the references it holds are no longer in use.
        actor.join();
        return shown;
    }

    // Meant as the last step of a callback: it returns once the window is gone, and the handle is
    // of no use after that.
    static void end(User& user, HWND dialog, USHORT button)
    {
        user.pressFontDialogButton(dialog, button);
        user.waitFor([&] { return !WinIsWindow(0, dialog); });
    }
};

}  // namespace

TEST_F(FontDialog, ARecordItCannotServeIsRefused)
{
    // `spoil` changes one field of a record that is otherwise in order, so a refusal can be put
    // down to that field.
    struct Case {
        const char* name;
        std::function<void(FONTDLG&)> spoil;
    };
    // Being static, this can be named inside the lambda below without a capture.
    static MRESULT (*const someProc)(HWND, ULONG, MPARAM, MPARAM) = WinDefDlgProc;
    const Case cases[] = {
        {"a wrong size", [](FONTDLG& fd) { fd.cbSize = sizeof fd - 4; }},
        {"a dialog procedure of the caller's", [](FONTDLG& fd) { fd.pfnDlgProc = someProc; }},
        {"a template of the caller's", [](FONTDLG& fd) { fd.usDlgId = 300; }},
    };
    for (const Case& c : cases) {
        FONTDLG fd = record(nullptr, 0, MAKEFIXED(10, 0), 0);
        c.spoil(fd);
        // A marker put in before the call: finding it afterwards shows that a refused record does
        // not have even its result field written.
        fd.lReturn = 12345;
        EXPECT_EQ(WinFontDlg(HWND_DESKTOP, owner, &fd), 0u) << c.name;
        EXPECT_EQ(fd.lReturn, 12345) << c.name << ": untouched";
        EXPECT_EQ(User::findTopLevel(PM_FONTDIALOG_ID), 0u) << c.name;
    }
    EXPECT_EQ(WinFontDlg(HWND_DESKTOP, owner, nullptr), 0u);
    // Starts at 1, so the 0 expected below can only have come from the call.
    HWND fromAThreadWithoutQueue = 1;
    // A fresh std::thread has no message queue of its own, and without one the dialog is refused
    // although the record itself is good.
    std::thread([&] {
        FONTDLG fd = record(nullptr, 0, MAKEFIXED(10, 0), 0);
        fromAThreadWithoutQueue = WinFontDlg(HWND_DESKTOP, 0, &fd);
    }).join();
    EXPECT_EQ(fromAThreadWithoutQueue, 0u);
}

TEST_F(FontDialog, OpensOnTheFamilyOrTheFaceOfTheAttributes)
{
    // The first fields go into the record; `face` and `shownSize` are what the open dialog must
    // show for them.
    struct Case {
        const char* name;
        const char* family;
        const char* attributesFace;
        ULONG flags;
        FIXED size;
        const char* face;
        FIXED shownSize;
    };
    // Sizes are fixed-point with the fraction in the low 16 bits, so MAKEFIXED(9, 0x8000) is 9 +
    // 32768/65536 = 9.5 points. Both a size of 0 and one of 1000 points make the dialog open at
    // 10. The attributes' face wins over the family only if FNTS_INITFROMFATTRS is set and the
    // face is not empty.
    const Case cases[] = {
        {"the family", "Helv", "", 0, MAKEFIXED(12, 0), "Helv", MAKEFIXED(12, 0)},
        {"a family with its style words", "Tms Rmn Italic", "", 0, MAKEFIXED(24, 0), "Tms Rmn Italic",
         MAKEFIXED(24, 0)},
        {"the attributes' face when asked", "Helv", "Courier Bold", FNTS_INITFROMFATTRS, MAKEFIXED(8, 0),
         "Courier Bold", MAKEFIXED(8, 0)},
        {"the family when the attributes name none", "Helv", "", FNTS_INITFROMFATTRS, MAKEFIXED(8, 0), "Helv",
         MAKEFIXED(8, 0)},
        {"the attributes' face only when asked", "Helv", "Courier", 0, MAKEFIXED(8, 0), "Helv",
         MAKEFIXED(8, 0)},
        {"no family and no size", "", "", 0, 0, "", MAKEFIXED(10, 0)},
        {"a fractional size", "Helv", "", 0, MAKEFIXED(9, 0x8000), "Helv", MAKEFIXED(9, 0x8000)},
        {"a size beyond any font", "Helv", "", 0, MAKEFIXED(1000, 0), "Helv", MAKEFIXED(10, 0)},
    };
    for (const Case& c : cases) {
        char family[32] = {};
        // Copying one byte less than the buffer holds leaves the last zero in place, so the name
        // stays terminated.
        std::strncpy(family, c.family, sizeof family - 1);
        FONTDLG fd = record(family, sizeof family, c.size, c.flags);
        std::strncpy(fd.fAttrs.szFacename, c.attributesFace, sizeof fd.fAttrs.szFacename - 1);
        FontDialogLook look;
        // Starts true, so the check for false fails if the callback never got to look.
        bool ownerEnabled = true;
        run(&fd, [&](User& user, HWND dialog) {
            User::fontDialogLook(dialog, &look);
            ownerEnabled = WinIsWindowEnabled(owner);
            end(user, dialog, DID_CANCEL);
        });
        EXPECT_EQ(look.face, c.face) << c.name;
        EXPECT_EQ(look.pointSize, c.shownSize) << c.name;
        EXPECT_FALSE(ownerEnabled) << c.name << ": the owner waits";
        EXPECT_TRUE(WinIsWindowEnabled(owner)) << c.name << ": and is enabled again";
        EXPECT_EQ(fd.lReturn, static_cast<LONG>(DID_CANCEL)) << c.name;
        EXPECT_STREQ(family, c.family) << c.name << ": Cancel leaves the record";
        // Compared with the size put in, not the one shown: in the row with size 0 the dialog
        // displays 10 points, yet the record must still hold 0 after Cancel.
        EXPECT_EQ(fd.fxPointSize, c.size) << c.name;
    }
}

TEST_F(FontDialog, OkFillsTheRecordWithTheLastChoice)
{
    // Seven bytes hold six characters and the ending zero. The family chosen last, "Tms Rmn", has
    // seven characters, so it comes back as "Tms Rm", while the face name in the attributes has
    // room for all of it.
    char family[7] = "Helv";
    FONTDLG fd = record(family, sizeof family, MAKEFIXED(10, 0), 0);
    FontDialogLook between;
    HWND shown = run(&fd, [&](User& user, HWND dialog) {
        user.chooseFont(dialog, {"Courier", pm::FontWeight::Bold, pm::FontSlant::Upright, MAKEFIXED(14, 0)});
        // The first choice must have taken effect before `between` is read. A look that cannot be
        // had counts as not yet, and the wait goes on.
        user.waitFor([&] {
            FontDialogLook look;
            return User::fontDialogLook(dialog, &look) && look.face == "Courier Bold";
        });
        User::fontDialogLook(dialog, &between);
        // Asked for in lower case on purpose: the face name must come back in the program's own
        // spelling. OK follows with no wait between, so the dialog has to handle the choice before
        // the button.
        user.chooseFont(dialog,
                        {"tms rmn", pm::FontWeight::Bold, pm::FontSlant::Italic, MAKEFIXED(9, 0x8000)});
        end(user, dialog, DID_OK);
    });
    EXPECT_NE(shown, 0u);
    EXPECT_EQ(between.face, "Courier Bold");
    EXPECT_EQ(between.pointSize, MAKEFIXED(14, 0));
    EXPECT_EQ(fd.lReturn, static_cast<LONG>(DID_OK));
    EXPECT_STREQ(fd.fAttrs.szFacename, "Tms Rmn Bold Italic") << "named as the program names it";
    EXPECT_EQ(fd.fAttrs.fsSelection, FATTR_SEL_BOLD | FATTR_SEL_ITALIC);
    EXPECT_EQ(fd.fxPointSize, MAKEFIXED(9, 0x8000));
    EXPECT_STREQ(family, "Tms Rm") << "the family cut to its buffer";
}

TEST_F(FontDialog, EscapeAndTheCloseButtonCancel)
{
    struct Case {
        const char* name;
        std::function<void(User&, HWND)> act;
    };
    const Case cases[] = {
        {"Escape",
         [](User& user, HWND dialog) {
             // Key presses go to whatever holds the focus, so Escape sent before the dialog has it
             // would miss.
             user.waitForFocusIn(dialog);
             user.pressKey(VK_ESC);
         }},
        {"the close button", [](User& user, HWND dialog) { user.closeWindow(dialog); }},
    };
    for (const Case& c : cases) {
        char family[16] = "Helv";
        FONTDLG fd = record(family, sizeof family, MAKEFIXED(10, 0), 0);
        run(&fd, [&](User& user, HWND dialog) {
            // A choice unlike the record's own font comes first. If cancelling still stored it,
            // the record would hold Courier at 20 points and not Helv at 10.
            user.chooseFont(dialog,
                            {"Courier", pm::FontWeight::Normal, pm::FontSlant::Upright, MAKEFIXED(20, 0)});
            c.act(user, dialog);
            // No dialog button is pressed here, so `end` does not fit, but the callback must still
            // outlast the window.
            user.waitFor([&] { return !WinIsWindow(0, dialog); });
        });
        EXPECT_EQ(fd.lReturn, static_cast<LONG>(DID_CANCEL)) << c.name;
        EXPECT_STREQ(family, "Helv") << c.name;
        EXPECT_EQ(fd.fxPointSize, MAKEFIXED(10, 0)) << c.name;
    }
}

TEST_F(FontDialog, HelpGoesToTheOwnerOnlyWithAHelpButton)
{
    for (ULONG flags : {ULONG{0}, FNTS_HELPBUTTON}) {
        // Both rounds share one recorder, so what an earlier round left would be counted in the
        // next.
        recorder.clear();
        FONTDLG fd = record(nullptr, 0, MAKEFIXED(10, 0), flags);
        bool openAfterHelp = false;
        run(&fd, [&](User& user, HWND dialog) {
            // Pressed in both rounds, so the round with flags 0 shows that Help is ignored where
            // no such button was asked for.
            user.pressFontDialogButton(dialog, DID_HELP_BUTTON);
            user.chooseFont(dialog,
                            {"Helv", pm::FontWeight::Normal, pm::FontSlant::Upright, MAKEFIXED(11, 0)});
            // The 11-point choice serves as a marker behind the Help press: once it shows, the
            // dialog has got past Help and still takes choices. Only then is it worth asking
            // whether the window is open.
            user.waitFor([&] {
                FontDialogLook look;
                return User::fontDialogLook(dialog, &look) && look.pointSize == MAKEFIXED(11, 0);
            });
            openAfterHelp = WinIsWindow(0, dialog);
            end(user, dialog, DID_CANCEL);
        });
        const auto heard = recorder.messages();
        EXPECT_EQ(heard.size(), flags ? 1u : 0u) << "flags " << flags;
        EXPECT_TRUE(openAfterHelp);
    }
}
