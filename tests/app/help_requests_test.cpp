// Help as the user asks for it, with the shipped help library: F1 and the
// Help buttons in the main window, its menu, the message boxes and the
// dialogs, each showing the panel the help tables name for what has the
// focus; and the help window worked from the keyboard and the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/pm/help/help_log.h"
#include "platform/pm/help/help_window.h"
#include "platform/pm/pm.h"
#include "program_state/shell_state.h"
#include "resources/Brinekeg.h"
#include "tests/support/program/program_run.h"
#include "tests/support/saved_environment.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;
using automation::User;

namespace {

USHORT idOf(HWND hwnd)
{
    return WinQueryWindowUShort(hwnd, QWS_ID);
}

// The help window, found as a user would: the visible frame with its title.
HWND helpWindow()
{
    HWND found = 0;
    const HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND hwnd = WinGetNextWindow(e)) {
        if (User::textOf(hwnd) == "Brinekeg Help" && WinIsWindowVisible(hwnd))
            found = hwnd;
    }
    WinEndEnumWindows(e);
    return found;
}

// The help window once it is shown: the panel is logged before it is drawn.
HWND waitForHelpWindow(User& user)
{
    HWND help = 0;
    user.waitFor([&] { return (help = helpWindow()) != 0; });
    return help;
}

HWND helpControl(HWND window, USHORT id)
{
    return WinWindowFromID(WinWindowFromID(window, FID_CLIENT), id);
}

std::vector<USHORT> panelsShown()
{
    std::vector<USHORT> panels;
    for (const pm::HelpLogEntry& entry : pm::helpLog())
        panels.push_back(entry.panel);
    return panels;
}

class HelpRequests : public ::testing::Test {
protected:
    Watchdog watchdog{90s, "program run"};
    ScratchHome home;
    SavedEnvironment savedHelp{"HELP"};

    void SetUp() override
    {
        ::setenv("HELP", BRINEKEG_HELP_DIR, 1);
        pm::clearMessageBoxLog();
        pm::clearHelpLog();
    }

    // Starts the program with its help library and an empty catalogue, runs
    // `steps` on the main window, closes what help left open and exits.
    int run(const std::function<void(User&, HWND)>& steps)
    {
        return runProgram({}, [&](User& user) {
            ASSERT_TRUE(user.answerMessageBox(MBID_NO));  // no data file: start empty
            const HWND frame = user.waitForTopLevel(ID_MAINWINDOW);
            ASSERT_NE(frame, 0u);
            ASSERT_NE(user.waitForFocusIn(frame), 0u);
            steps(user, frame);
            if (const HWND help = helpWindow())
                user.closeWindow(help);
            user.waitFor([] { return helpWindow() == 0; });
            user.chooseMenuItem(frame, IDM_EXIT);
        });
    }

    // Waits until one more panel was shown than `before`.
    static bool waitForPanel(User& user, std::size_t before)
    {
        return user.waitFor([before] { return pm::helpLog().size() > before; });
    }
};

// Opens a dialog from the menu and puts the focus on one of its controls with
// the keyboard.
struct DialogCase {
    const char* name;
    USHORT menuItem;
    USHORT dialog;
    std::vector<USHORT> keys;  // pressed once the dialog has the focus
    USHORT focused;            // where they leave the focus
    USHORT helpButton;
    USHORT panel;
};

TEST_F(HelpRequests, F1AndTheHelpButtonShowThePanelOfTheFocusedControl)
{
    const DialogCase cases[] = {
        {"entry dialog, Name field", IDM_ADD, DLG_SOFTWARE_ENTRY, {}, ENTRY_NAME, ENTRY_HELP, 4201},
        {"entry dialog, a Native radio button",
         IDM_ADD,
         DLG_SOFTWARE_ENTRY,
         {VK_TAB, VK_DOWN},
         ENTRY_OS_DOS,
         ENTRY_HELP,
         4202},
        {"entry dialog, # of disks",
         IDM_ADD,
         DLG_SOFTWARE_ENTRY,
         {VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB},
         ENTRY_DISKCOUNT,
         ENTRY_HELP,
         4208},
        {"sort dialog, OK", IDM_SORT, DLG_SORT, {}, DID_OK, SORT_HELP, 4707},
        {"sort dialog, a radio button",
         IDM_SORT,
         DLG_SORT,
         {VK_TAB, VK_TAB, VK_TAB, VK_DOWN},
         SORT_BY_PIRACYCLASS,
         SORT_HELP,
         4702},
    };
    enum class Ask {
        F1,
        HelpButton
    };
    for (const DialogCase& c : cases) {
        for (Ask ask : {Ask::F1, Ask::HelpButton}) {
            SCOPED_TRACE(std::string(c.name) + (ask == Ask::F1 ? ", F1" : ", Help button"));
            pm::clearHelpLog();
            USHORT focusAfterHelp = 0;
            EXPECT_EQ(run([&](User& user, HWND frame) {
                          user.chooseMenuItem(frame, c.menuItem);
                          const HWND dialog = user.waitForTopLevel(c.dialog);
                          ASSERT_NE(dialog, 0u);
                          HWND focus = user.waitForFocusIn(dialog);
                          for (USHORT key : c.keys) {
                              const HWND before = focus;
                              user.pressKey(key);
                              ASSERT_TRUE(user.waitFor([&] {
                                  focus = WinQueryFocus(HWND_DESKTOP);
                                  return focus != before;
                              }));
                          }
                          ASSERT_EQ(idOf(focus), c.focused);
                          if (ask == Ask::F1)
                              user.pressKey(VK_F1);
                          else
                              user.pressButton(dialog, c.helpButton);
                          ASSERT_TRUE(waitForPanel(user, 0));
                          // Escape in the help window, and the user carries on where they were.
                          const HWND help = waitForHelpWindow(user);
                          ASSERT_NE(help, 0u);
                          ASSERT_NE(user.waitForFocusIn(help), 0u);
                          user.pressKey(VK_ESC);
                          ASSERT_TRUE(user.waitFor([] { return helpWindow() == 0; }));
                          focusAfterHelp = idOf(user.waitForFocusIn(dialog));
                          user.pressButton(dialog, DID_CANCEL);
                          ASSERT_TRUE(user.waitFor([&] { return !WinIsWindow(0, dialog); }));
                      }),
                      0);
            // A Help button that took the focus would show the dialog's extended help.
            EXPECT_EQ(panelsShown(), std::vector<USHORT>{c.panel});
            EXPECT_EQ(focusAfterHelp, c.focused) << "the focus came back from the help window";
        }
    }
}

// Help in the main window, its menu and a message box.
struct MainCase {
    const char* name;
    std::function<void(User&, HWND)> ask;
    USHORT panel;
};

TEST_F(HelpRequests, TheMainWindowItsMenuAndAMessageBox)
{
    const MainCase cases[] = {
        {"F1 in the log", [](User& user, HWND) { user.pressKey(VK_F1); }, 4000},
        {"F1 on Add", [](User& user, HWND frame) { user.askMenuItemHelp(frame, IDM_ADD); }, 4010},
        {"F1 on Delete, disabled in an empty log",
         [](User& user, HWND frame) { user.askMenuItemHelp(frame, IDM_DELETE); }, 4011},
        {"F1 on Define > Piracy Class",
         [](User& user, HWND frame) { user.askMenuItemHelp(frame, IDM_PIRACYCLASSES); }, 4042},
        {"F1 on a drop-down's title",
         [](User& user, HWND frame) { user.askMenuItemHelp(frame, IDM_DISPLAY); }, 4000},
        {"F1 on Display > Filter...", [](User& user, HWND frame) { user.askMenuItemHelp(frame, IDM_FILTER); },
         4033},
        {"F1 in the Filter line",
         [](User& user, HWND) {
             user.typeCharacter('f', KC_CTRL);
             user.waitFor(
                 [] { return WinQueryFocus(HWND_DESKTOP) == WinWindowFromID(mainClient, ID_FILTERFIELD); });
             user.pressKey(VK_F1);
         },
         4034},
        {"Help > Keys help", [](User& user, HWND frame) { user.chooseMenuItem(frame, SC_HELPKEYS); }, 4001},
        {"F1 in the Print message box",
         [](User& user, HWND frame) {
             user.chooseMenuItem(frame, IDM_PRINT);
             const pm::MessageBoxRecord box = user.waitForMessageBox();
             ASSERT_NE(box.box, 0u);
             user.waitForFocusIn(box.box);
             user.pressKey(VK_F1);
             ASSERT_TRUE(user.waitFor([] { return !pm::helpLog().empty(); }));
             user.closeWindow(waitForHelpWindow(user));
             user.answerMessageBox(MBID_OK);
         },
         4000},
    };
    for (const MainCase& c : cases) {
        SCOPED_TRACE(c.name);
        pm::clearHelpLog();
        EXPECT_EQ(run([&](User& user, HWND frame) {
                      c.ask(user, frame);
                      ASSERT_TRUE(waitForPanel(user, 0));
                  }),
                  0);
        EXPECT_EQ(panelsShown(), std::vector<USHORT>{c.panel});
    }
}

TEST_F(HelpRequests, TheHelpWindowFollowsLinksAndClosesOnEscape)
{
    std::vector<std::string> links;
    bool keysInFixedPitch = false;
    bool closedByEscape = false;
    EXPECT_EQ(run([&](User& user, HWND frame) {
                  // The index: a link to every panel, the first one ready.
                  user.chooseMenuItem(frame, SC_HELPINDEX);
                  ASSERT_TRUE(waitForPanel(user, 0));
                  const HWND window = waitForHelpWindow(user);
                  ASSERT_NE(window, 0u);
                  const HWND list = helpControl(window, pm::helpWindowLinksId);
                  ASSERT_EQ(user.waitForFocusIn(window), list);
                  const LONG count = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0));
                  for (SHORT i = 0; i < count; ++i) {
                      char text[128] = "";
                      WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), MPFROMP(text));
                      links.push_back(text);
                  }
                  // Down to the second link and Enter.
                  user.pressKey(VK_DOWN);
                  user.pressKey(VK_ENTER);
                  ASSERT_TRUE(waitForPanel(user, 1));
                  ASSERT_EQ(helpWindow(), window) << "the panel replaces the index";

                  // The keys panel, followed by a click from the panel on using help.
                  user.pressKey(VK_F1);
                  ASSERT_TRUE(waitForPanel(user, 2));
                  const HWND usingLinks = helpControl(window, pm::helpWindowLinksId);
                  ASSERT_TRUE(user.waitFor([&] { return WinQueryFocus(HWND_DESKTOP) == usingLinks; }));
                  user.chooseItem(usingLinks, 0);
                  ASSERT_TRUE(waitForPanel(user, 3));
                  // The panel is logged before it is shown: its font comes a moment later.
                  keysInFixedPitch = user.waitFor([&] {
                      char font[64] = "";
                      WinQueryPresParam(helpControl(window, pm::helpWindowTextId), PP_FONTNAMESIZE, 0, nullptr,
                                        sizeof font, font, QPF_NOINHERIT);
                      return std::string(font) == pm::helpFixedPitchFont;
                  });

                  ASSERT_NE(user.waitForFocusIn(window), 0u);
                  user.pressKey(VK_ESC);
                  closedByEscape = user.waitFor([] { return helpWindow() == 0; });
              }),
              0);
    ASSERT_GE(links.size(), 2u);
    EXPECT_TRUE(std::is_sorted(links.begin(), links.end())) << "the index is in alphabetical order";
    // Index, the second link, help on help, and its first link: the keys.
    const std::vector<pm::HelpLogEntry> log = pm::helpLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].panel, 0) << "the index";
    EXPECT_EQ(log[1].title, links[1]);
    EXPECT_EQ(log[2].panel, 4002) << "F1 in the help window";
    EXPECT_EQ(log[3].panel, 4001);
    EXPECT_TRUE(keysInFixedPitch);
    EXPECT_TRUE(closedByEscape);
}

}  // namespace
