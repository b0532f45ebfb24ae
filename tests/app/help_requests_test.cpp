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
#include "platform/pm/help/help_text_view.h"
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

// The titles of the links a help window's text shows, in order.
std::vector<std::string> linkTitles(const pm::HelpTextSnapshot& view)
{
    std::vector<std::string> titles;
    for (const pm::HelpTextLine& line : view.layout.lines) {
        if (line.kind != pm::HelpLineKind::Link)
            continue;
        if (static_cast<std::size_t>(line.link) >= titles.size())
            titles.push_back(line.text);
        else
            titles.back() += " " + line.text;
    }
    return titles;
}

std::string headingOf(const pm::HelpTextSnapshot& view)
{
    return view.layout.lines.empty() ? std::string() : view.layout.lines.front().text;
}

TEST_F(HelpRequests, TheHelpWindowFollowsLinksGoesBackAndClosesOnEscape)
{
    std::vector<std::string> links;
    std::vector<std::string> headingsBack;
    bool keysInFixedPitch = false;
    bool closedByEscape = false;
    EXPECT_EQ(run([&](User& user, HWND frame) {
                  // The index: a link to every panel, the first one ready.
                  user.chooseMenuItem(frame, SC_HELPINDEX);
                  ASSERT_TRUE(waitForPanel(user, 0));
                  const HWND window = waitForHelpWindow(user);
                  ASSERT_NE(window, 0u);
                  const HWND text = helpControl(window, pm::helpWindowTextId);
                  ASSERT_EQ(user.waitForFocusIn(window), text);
                  links = linkTitles(pm::helpTextSnapshotOf(text));
                  EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(text, pm::HTM_QUERYLINK, 0, 0))), 0);
                  // Tab to the second link and Enter.
                  user.pressKey(VK_TAB);
                  user.pressKey(VK_ENTER);
                  ASSERT_TRUE(waitForPanel(user, 1));
                  ASSERT_EQ(helpWindow(), window) << "the panel replaces the index";

                  // Help on help, and a click on its first link: the keys.
                  user.pressKey(VK_F1);
                  ASSERT_TRUE(waitForPanel(user, 2));
                  ASSERT_TRUE(user.waitFor([&] { return WinQueryFocus(HWND_DESKTOP) == text; }));
                  user.chooseItem(text, 0);
                  ASSERT_TRUE(waitForPanel(user, 3));
                  keysInFixedPitch = user.waitFor([&] {
                      const pm::HelpTextSnapshot view = pm::helpTextSnapshotOf(text);
                      return view.layout.lines.size() > 1 && view.layout.lines[1].kind == pm::HelpLineKind::Fixed;
                  });

                  // Back three times, by Alt+Left, Backspace and the Back button.
                  const auto backTo = [&](const std::function<void()>& press) {
                      const std::string before = headingOf(pm::helpTextSnapshotOf(text));
                      press();
                      user.waitFor([&] { return headingOf(pm::helpTextSnapshotOf(text)) != before; });
                      headingsBack.push_back(headingOf(pm::helpTextSnapshotOf(text)));
                  };
                  backTo([&] { user.pressKey(VK_LEFT, KC_ALT); });
                  backTo([&] { user.pressKey(VK_BACKSPACE); });
                  backTo([&] { user.pressButton(WinWindowFromID(window, FID_CLIENT), pm::helpWindowBackId); });
                  EXPECT_TRUE(user.waitFor([&] {
                      return !WinIsWindowEnabled(helpControl(window, pm::helpWindowBackId));
                  })) << "nothing before the index";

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
    EXPECT_EQ(headingsBack, (std::vector<std::string>{"Using help", links[1], "Help index"}));
    EXPECT_TRUE(closedByEscape);
}

// The keys panel in a window too small for it: the keys scroll it to its
// last line, and back to the top.
TEST_F(HelpRequests, ALongPanelScrollsToItsEndInASmallWindow)
{
    struct Seen {
        LONG top = -1, maxTop = -1, lastLineBottom = -1, viewHeight = -1;
    };
    Seen afterEnd, afterHome, afterPageDown;
    EXPECT_EQ(run([&](User& user, HWND frame) {
                  user.chooseMenuItem(frame, SC_HELPKEYS);
                  ASSERT_TRUE(waitForPanel(user, 0));
                  const HWND window = waitForHelpWindow(user);
                  ASSERT_NE(window, 0u);
                  WinSetWindowPos(window, 0, 0, 0, 480, 300, SWP_SIZE);
                  const HWND text = helpControl(window, pm::helpWindowTextId);
                  ASSERT_EQ(user.waitForFocusIn(window), text);
                  const auto seen = [&] {
                      const pm::HelpTextSnapshot view = pm::helpTextSnapshotOf(text);
                      const pm::HelpTextLine& last = view.layout.lines.back();
                      return Seen{view.top, view.maxTop, last.y + last.height, view.viewHeight};
                  };
                  user.pressKey(VK_END);
                  user.waitFor([&] { return seen().top > 0; });
                  afterEnd = seen();
                  user.pressKey(VK_HOME);
                  user.waitFor([&] { return seen().top == 0; });
                  afterHome = seen();
                  user.pressKey(VK_PAGEDOWN);
                  user.waitFor([&] { return seen().top > 0; });
                  afterPageDown = seen();
              }),
              0);
    EXPECT_GT(afterEnd.maxTop, 0) << "the panel is longer than the window";
    EXPECT_EQ(afterEnd.top, afterEnd.maxTop);
    EXPECT_LE(afterEnd.lastLineBottom, afterEnd.top + afterEnd.viewHeight) << "the last line is in view";
    EXPECT_EQ(afterHome.top, 0);
    EXPECT_GT(afterPageDown.top, 0);
    EXPECT_LT(afterPageDown.top, afterPageDown.viewHeight) << "a page, less a line";
}

// Tab goes through the links of the text, then Back (once there is a panel
// to go back to) and OK, and round again; Shift+Tab the other way.
TEST_F(HelpRequests, TabGoesThroughTheLinksThenBackAndOk)
{
    struct Stop {
        USHORT id;   // the control with the focus
        SHORT link;  // the text's current link
        bool operator==(const Stop&) const = default;
    };
    std::vector<Stop> forward, backward, withBack;
    std::size_t linkCount = 0;
    std::string afterBack;
    EXPECT_EQ(run([&](User& user, HWND frame) {
                  user.askMenuItemHelp(frame, IDM_PIRATE);
                  ASSERT_TRUE(waitForPanel(user, 0));
                  const HWND window = waitForHelpWindow(user);
                  const HWND text = helpControl(window, pm::helpWindowTextId);
                  ASSERT_EQ(user.waitForFocusIn(window), text);
                  linkCount = linkTitles(pm::helpTextSnapshotOf(text)).size();
                  const auto stop = [&] {
                      return Stop{idOf(WinQueryFocus(HWND_DESKTOP)),
                                  static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(text, pm::HTM_QUERYLINK, 0, 0)))};
                  };
                  // Each key moves the focus or the link: wait for the change.
                  const auto press = [&](USHORT key, USHORT modifiers, std::vector<Stop>& into) {
                      const Stop before = stop();
                      user.pressKey(key, modifiers);
                      user.waitFor([&] { return !(stop() == before); });
                      into.push_back(stop());
                  };
                  forward.push_back(stop());
                  for (std::size_t i = 0; i < linkCount + 1; ++i)
                      press(VK_TAB, 0, forward);
                  press(VK_BACKTAB, KC_SHIFT, backward);
                  press(VK_BACKTAB, KC_SHIFT, backward);
                  // The last link followed: now Back is in the round.
                  user.pressKey(VK_ENTER);
                  ASSERT_TRUE(waitForPanel(user, 1));
                  const std::string followed = headingOf(pm::helpTextSnapshotOf(text));
                  withBack.push_back(stop());
                  while (withBack.back().id != pm::helpWindowBackId && withBack.size() < 20)
                      press(VK_TAB, 0, withBack);
                  user.pressKey(VK_ENTER);
                  user.waitFor([&] { return headingOf(pm::helpTextSnapshotOf(text)) != followed; });
                  afterBack = headingOf(pm::helpTextSnapshotOf(text));
              }),
              0);
    ASSERT_GE(linkCount, 2u);
    const auto link = [](SHORT n) { return Stop{pm::helpWindowTextId, n}; };
    std::vector<Stop> expected;
    for (std::size_t i = 0; i < linkCount; ++i)
        expected.push_back(link(static_cast<SHORT>(i)));
    expected.push_back({pm::helpWindowOkId, -1});  // Back is off: nothing to go back to
    expected.push_back(link(0));
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(backward, (std::vector<Stop>{{pm::helpWindowOkId, -1}, link(static_cast<SHORT>(linkCount - 1))}));
    ASSERT_GE(withBack.size(), 2u);
    EXPECT_EQ(withBack.back().id, pm::helpWindowBackId);
    EXPECT_EQ(afterBack, "Software > Pirate") << "Enter on Back";
}

}  // namespace
