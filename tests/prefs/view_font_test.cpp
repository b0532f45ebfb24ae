// Settings > Font on a running program: the font dialog opened on the view's
// font, the user's choice given to the main window, the description pane
// refitted, the profile written at exit and read at the next start.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/pm/backend.h"
#include "platform/pm/help/help_log.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"
#include "tests/prefs/program_session.h"
#include "tests/support/program/program_run.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;
using automation::FontDialogLook;
using automation::User;

namespace {

// Whole-program tests of the font setting: a test may seed the profile's "Font" with storeFont,
// then starts the program, drives the font dialog through User, copies what it needs into locals
// and checks those once the program has exited. The profile is the state that carries over from
// one run to the next, so it is seeded before a run and read with profileFont after it. Helpers
// turn fonts and pane heights into plain values to compare. This constant is the fixed size in
// bytes of the "Font" entry, whatever the length of the text in it.
constexpr ULONG kFontBytes = 36;

void storeFont(const std::string& font)
{
    // The zeros pad a short font to the full 36 bytes. An empty font is therefore still an entry,
    // all zeros, which is a different case from no entry at all.
    char bytes[kFontBytes] = {};
    std::memcpy(bytes, font.data(), std::min<std::size_t>(font.size(), kFontBytes));
    PrfWriteProfileData(HINI_USERPROFILE, "Brinekeg", "Font", bytes, kFontBytes);
}

// The profile's "Font" as text, and how many bytes it has.
std::pair<std::string, ULONG> profileFont()
{
    char bytes[64] = {};
    ULONG size = sizeof bytes;
    // size goes in as the room in the buffer and comes back as the length of the entry, which the
    // callers compare with kFontBytes.
    if (!PrfQueryProfileData(HINI_USERPROFILE, "Brinekeg", "Font", bytes, &size))
        return {"(none)", 0};
    // strnlen stops at the entry's end, so an entry that fills its bytes without a closing zero is
    // still read within bounds.
    return {std::string(bytes, strnlen(bytes, size)), size};
}

// With options 0 the answer may come from a parent window; with QPF_NOINHERIT it is only what was
// set on hwnd itself. An unset font gives an empty string.
std::string fontOf(HWND hwnd, ULONG options = 0)
{
    char text[64] = {};
    WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof text - 1, text, options);
    return text;
}

// The view and the pane are children of the client, so a font set on the client reaches them by
// inheritance.
struct MainWindows {
    HWND client;
    HWND view;
    HWND pane;
};

MainWindows windowsOf(HWND frame)
{
    HWND client = WinWindowFromID(frame, FID_CLIENT);
    return {client, WinWindowFromID(client, ID_DETAILSVIEW), WinWindowFromID(client, ID_DESCRIPTIONPANE)};
}

LONG heightOf(HWND hwnd)
{
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return swp.cy;
}

// One line of a font, as the pane is to be high.
LONG lineHeightOf(const std::string& font)
{
    pm::FontInfo info = pm::backend().fontInfo(font);
    return info.maxAscender + info.maxDescender;
}

class ViewFont : public ProgramSession {
protected:
    // Settings > Font; the font dialog once it shows.
    static HWND open(User& user, HWND frame)
    {
        user.chooseMenuItem(frame, IDM_FONT);
        return user.waitForTopLevel(PM_FONTDIALOG_ID);
    }

    // Returns only when the dialog's window is gone or the wait has given up. Pressing the button
    // alone would let the next step meet a main window that the modal dialog still disables.
    static void end(User& user, HWND dialog, USHORT button)
    {
        user.pressFontDialogButton(dialog, button);
        user.waitFor([&] { return !WinIsWindow(0, dialog); });
    }
};

PmFontChoice choice(const char* family, FIXED size, pm::FontSlant slant = pm::FontSlant::Upright,
                    pm::FontWeight weight = pm::FontWeight::Normal)
{
    return {family, weight, slant, size};
}

}  // namespace

// Each case is a full run of the program. The face is all that follows the dot, style included:
// "24.Tms Rmn Italic" opens on 24 points and "Tms Rmn Italic". Without a dot, as in "Helv", the
// dialog gets no face and 10 points.
TEST_F(ViewFont, TheDialogOpensOnTheViewsFont)
{
    struct Case {
        const char* name;
        const char* stored;  // nullptr: nothing in the profile
        const char* face;
        FIXED pointSize;
    };
    const Case cases[] = {
        {"10.Helv", "10.Helv", "Helv", MAKEFIXED(10, 0)},
        {"an empty font", "", "", MAKEFIXED(10, 0)},
        {"a first start", nullptr, "", MAKEFIXED(10, 0)},
        {"a face with a style", "24.Tms Rmn Italic", "Tms Rmn Italic", MAKEFIXED(24, 0)},
        {"a name without a size", "Helv", "", MAKEFIXED(10, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The program saves its font at exit, so each case needs a home of its own, made before
        // storeFont; otherwise "a first start" would find the font of the case before it.
        ScratchHome fresh;
        if (c.stored)
            storeFont(c.stored);
        FontDialogLook look;
        bool isFontDialog = false;
        bool ownerDisabled = false;
        SWP placed{};
        std::string title;
        // The dialog exists only during the run, so its state is copied out here. A failed ASSERT
        // leaves just this lambda: run() still chooses Exit, and isFontDialog stays false for the
        // check below.
        run([&](User& user, HWND frame) {
            HWND dialog = open(user, frame);
            ASSERT_NE(dialog, 0u);
            isFontDialog = User::fontDialogLook(dialog, &look);
            ownerDisabled = !WinIsWindowEnabled(frame);
            WinQueryWindowPos(dialog, &placed);
            title = User::textOf(dialog);
            end(user, dialog, DID_CANCEL);
        });
        ASSERT_TRUE(isFontDialog);
        EXPECT_EQ(look.face, c.face);
        EXPECT_EQ(look.pointSize, c.pointSize);
        EXPECT_EQ(look.preview, "Ahoy Mates!");
        EXPECT_TRUE(look.helpButton);
        EXPECT_TRUE(ownerDisabled) << "modal";
        EXPECT_EQ(title, "Font");
        // The halves are whole numbers: a dialog 401 wide belongs at (1024 - 401) / 2 = 311.
        EXPECT_EQ(placed.x, (1024 - placed.cx) / 2) << "centred on the screen";
        EXPECT_EQ(placed.y, (768 - placed.cy) / 2);
    }
}

TEST_F(ViewFont, TheChoiceBecomesTheMainWindowsFont)
{
    struct Case {
        const char* name;
        PmFontChoice chosen;
        const char* font;
    };
    // The expected fonts show the rules of the conversion. The fraction of a size is dropped:
    // MAKEFIXED(9, 0x8000) is 9.5 and gives "9.". A size of 999 is taken, while 1000 leaves the
    // old font. The longest face is cut to 31 characters, which with "999." makes 35 and leaves
    // the last of the 36 bytes for the closing zero.
    const Case cases[] = {
        {"24 points of Tms Rmn Italic", choice("Tms Rmn", MAKEFIXED(24, 0), pm::FontSlant::Italic),
         "24.Tms Rmn Italic"},
        {"9.5 points", choice("Helv", MAKEFIXED(9, 0x8000)), "9.Helv"},
        {"a program face in other letters",
         choice("courier", MAKEFIXED(12, 0), pm::FontSlant::Upright, pm::FontWeight::Bold),
         "12.Courier Bold"},
        {"a family the program has no name of", choice("Nimbus Sans", MAKEFIXED(14, 0)), "14.Nimbus Sans"},
        {"a size beyond the chooser's keeps the last", choice("Helv", MAKEFIXED(1000, 0)), "10.Helv"},
        {"a face as long as a face can be",
         choice("Abcdefghijklmnopqrstuvwxyz Abcdefghij", MAKEFIXED(999, 0)),
         "999.Abcdefghijklmnopqrstuvwxyz Abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchHome fresh;
        std::string client, view, pane;
        run([&](User& user, HWND frame) {
            HWND dialog = open(user, frame);
            ASSERT_NE(dialog, 0u);
            user.chooseFont(dialog, c.chosen);
            end(user, dialog, DID_OK);
            const MainWindows w = windowsOf(frame);
            // The font is set after the dialog has gone: wait for it.
            user.waitFor([&] { return fontOf(w.client, QPF_NOINHERIT) == c.font; });
            // The client must hold the font itself, hence QPF_NOINHERIT; the view and the pane are
            // asked with inheritance, as they get theirs from it.
            client = fontOf(w.client, QPF_NOINHERIT);
            view = fontOf(w.view);
            pane = fontOf(w.pane);
        });
        EXPECT_EQ(client, c.font);
        EXPECT_EQ(view, c.font) << "inherited";
        EXPECT_EQ(pane, c.font) << "inherited";
        // Read after run() has returned, because the entry is written at exit, and while fresh
        // still stands. The size must be the full 36 bytes even for a short name.
        EXPECT_EQ(profileFont(), (std::pair<std::string, ULONG>{c.font, kFontBytes})) << "saved at exit";
    }
}

TEST_F(ViewFont, CancelChangesNothing)
{
    // A font other than the 10 points of a first start, so that a profile that was not read would
    // show too.
    storeFont("12.Helv");
    std::string view;
    run([&](User& user, HWND frame) {
        HWND dialog = open(user, frame);
        ASSERT_NE(dialog, 0u);
        user.chooseFont(dialog, choice("Tms Rmn", MAKEFIXED(30, 0)));
        end(user, dialog, DID_CANCEL);
        view = fontOf(windowsOf(frame).view);
    });
    EXPECT_EQ(view, "12.Helv");
    EXPECT_EQ(profileFont().first, "12.Helv");
}

TEST_F(ViewFont, TheDescriptionPaneFitsTheNewFontNowAndAtTheNextStart)
{
    ULONG on = 1;
    PrfWriteProfileData(HINI_USERPROFILE, "Brinekeg", "DescOn", &on, sizeof on);
    storeFont("10.Helv");
    LONG before = 0, after = 0, nextStart = 0;
    std::string viewAtNextStart;
    run([&](User& user, HWND frame) {
        // The handles and the old height are taken before the dialog opens, since the wait below
        // compares against that height.
        const MainWindows w = windowsOf(frame);
        before = heightOf(w.pane);
        HWND dialog = open(user, frame);
        ASSERT_NE(dialog, 0u);
        user.chooseFont(dialog, choice("Tms Rmn", MAKEFIXED(24, 0), pm::FontSlant::Italic));
        end(user, dialog, DID_OK);
        // The program lays the client out again on its own thread once the
        // dialog is gone: the pane is looked at when it has changed (or the
        // wait gave up, and the checks below say so).
        user.waitFor([&] { return heightOf(w.pane) != before; });
        after = heightOf(w.pane);
    });
    // No new ScratchHome in between: this second start reads the profile that the first run saved
    // at exit.
    run([&](User&, HWND frame) {
        const MainWindows w = windowsOf(frame);
        nextStart = heightOf(w.pane);
        viewAtNextStart = fontOf(w.view);
    });
    EXPECT_EQ(before, lineHeightOf("10.Helv"));
    EXPECT_EQ(after, lineHeightOf("24.Tms Rmn Italic"));
    // Rules out two fonts of equal height, with which a pane that was never refitted would pass.
    EXPECT_GT(after, before);
    EXPECT_EQ(nextStart, after);
    EXPECT_EQ(viewAtNextStart, "24.Tms Rmn Italic");
}

// Calls runProgram itself because run() answers the start-up questions of a program without a help
// library, and here the library is found.
TEST_F(ViewFont, TheHelpButtonShowsTheFontCommandsPanel)
{
    // Set before the program starts, as it looks for its help library at start-up. The log is
    // emptied next, so that the wait for a first entry cannot end on an older one.
    setenv("HELP", BRINEKEG_HELP_DIR, 1);
    pm::clearHelpLog();
    std::vector<pm::HelpLogEntry> shown;
    bool stillOpen = false;
    int status = runProgram({}, [&](User& user) {
        user.answerMessageBox(MBID_NO);  // no data file; the help library is found
        HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
        ASSERT_NE(frame, 0u);
        HWND dialog = open(user, frame);
        ASSERT_NE(dialog, 0u);
        user.pressFontDialogButton(dialog, DID_HELP_BUTTON);
        user.waitFor([] { return !pm::helpLog().empty(); });
        shown = pm::helpLog();
        // Looked at before end() closes the dialog, or it would say nothing about the help
        // request.
        stillOpen = WinIsWindow(0, dialog);
        end(user, dialog, DID_CANCEL);
        user.chooseMenuItem(frame, IDM_EXIT);
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].panel, HELP_PANEL_FONT);
    EXPECT_TRUE(shown[0].found);
    EXPECT_EQ(shown[0].title, "Settings > Font");
    EXPECT_TRUE(stillOpen) << "help leaves the dialog open";
}
