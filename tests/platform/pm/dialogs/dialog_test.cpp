// Dialogs from templates: dialog units, template order as tab order, the
// opening (WM_INITDLG and the focus), the keyboard, the results of Enter,
// Escape and Close, and modality.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/pm/backend.h"
#include "platform/pm/controls/button.h"
#include "platform/pm/dialogs/dialog_items.h"
#include "platform/pm/pm.h"
#include "tests/platform/pm/dialogs/dialog_test_user.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace dialog_test;
using namespace std::chrono_literals;

namespace {

// The first id is in kDialogs; the second is deliberately in no table, so that looking it up
// fails.
constexpr ULONG kDialogId = 100;
constexpr ULONG kMissingDialogId = 101;
// Ids of the items besides DID_OK and DID_CANCEL. They must stay distinct, because the tests find
// items with WinWindowFromID and compare the focus by id.
constexpr USHORT kHeading = 10, kFirst = 11, kRed = 12, kGreen = 13, kBlue = 14, kHidden = 15, kHelp = 16,
                 kOff = 17;

// The hidden button spells out WS_TABSTOP without WS_VISIBLE instead of using this, so that it is
// a tab stop the walk still has to skip.
constexpr ULONG kVisibleButton = WS_VISIBLE | WS_TABSTOP;
// An entry carries its value either as a string or, with a null string, as a number. Both forms
// are read back from the heading item.
constexpr PresParamResource kHeadingLook[] = {
    {PP_FONTNAMESIZE, "24.Tms Rmn", 0},
    {PP_FOREGROUNDCOLOR, nullptr, 0x00C8C8},
};
// The order is part of what is tested: it gives the tab order, and each WS_GROUP opens a group
// that runs to the next one. The groups are heading and First; Red, Green and Blue; Hidden; then
// Ok, Cancel, Help and Off. Moving, adding or regrouping an item changes the expected walks in the
// Tab, cursor key and mnemonic tests.
constexpr DialogItemResource kItems[] = {
    {WC_STATIC, "He~ading", SS_TEXT | DT_MNEMONIC | WS_GROUP | WS_VISIBLE, 5, 80, 100, 12, kHeading,
     kHeadingLook},
    {WC_BUTTON, "~First", BS_AUTOCHECKBOX | kVisibleButton, 5, 66, 60, 10, kFirst},
    {WC_BUTTON, "R~ed", BS_AUTORADIOBUTTON | WS_GROUP | kVisibleButton, 100, 66, 60, 10, kRed},
    {WC_BUTTON, "~Green", BS_AUTORADIOBUTTON | kVisibleButton, 100, 54, 60, 10, kGreen},
    {WC_BUTTON, "~Blue", BS_AUTORADIOBUTTON | kVisibleButton, 100, 42, 60, 10, kBlue},
    {WC_BUTTON, "Hidden", BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 5, 30, 40, 14, kHidden},
    {WC_BUTTON, "~Ok", BS_PUSHBUTTON | BS_DEFAULT | WS_GROUP | kVisibleButton, 5, 8, 40, 14, DID_OK},
    {WC_BUTTON, "~Cancel", BS_PUSHBUTTON | kVisibleButton, 50, 8, 40, 14, DID_CANCEL},
    {WC_BUTTON, "~Help", BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS | kVisibleButton, 95, 8, 40, 14, kHelp},
    {WC_BUTTON, "Off", BS_PUSHBUTTON | WS_DISABLED | kVisibleButton, 140, 8, 40, 14, kOff},
};
// The style has no WS_VISIBLE, so loading leaves the dialog hidden until it is processed. The
// negative y makes the unit conversion deal with a sign.
constexpr DialogResource kDialogs[] = {
    {kDialogId, "Test dialog", FS_DLGBORDER | WS_SAVEBITS, FCF_TITLEBAR | FCF_SYSMENU, 42, -70, 201, 99,
     kItems},
};
const ResourceModule kModule{{}, {}, {}, kDialogs, {}, {}, {}};

// The function-local static registers the module once, on first use, and all tests share the
// handle. kModule has static storage, so the pointer stays valid for the whole run.
HMODULE testModule()
{
    static const HMODULE module = PmRegisterResourceModule(&kModule);
    return module;
}

// What a test's dialog procedure does and saw.
struct DialogScript {
    // The fields up to `only` are set by the test before the dialog is loaded. The script must
    // outlive the dialog, which keeps a pointer to it.
    MRESULT initResult = FALSE;  // what WM_INITDLG answers
    USHORT focusOnInit = 0;      // item given the focus in WM_INITDLG, 0 none
    std::vector<ULONG> only;     // messages recorded (all when empty)
    // Atomic because the user's thread polls it while the dialog's thread sets it. It is stored as
    // the last step of WM_INITDLG, so a nonzero value means the checks there are done.
    std::atomic<HWND> dialog{0};
    // This and the next flag start as the opposite of what the tests expect, so a dialog procedure
    // that never ran cannot pass.
    bool itemsExistedAtInit = false;
    bool visibleAtInit = true;

    // Returns a copy made under the lock, so a caller on another thread can examine it while
    // messages are still being recorded.
    std::vector<RecordedMessage> seen() const
    {
        std::lock_guard lock(mutex);
        return recorded;
    }
    void record(const RecordedMessage& m)
    {
        std::lock_guard lock(mutex);
        if (only.empty() || std::find(only.begin(), only.end(), m.msg) != only.end())
            recorded.push_back(m);
    }

private:
    mutable std::mutex mutex;
    std::vector<RecordedMessage> recorded;
};

// The script arrives in mp2 of WM_INITDLG and is kept in the QWL_USER window word for later
// messages. Messages that come before WM_INITDLG find no pointer there and go to the default
// procedure unrecorded.
MRESULT TestDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* script = msg == WM_INITDLG ? static_cast<DialogScript*>(PVOIDFROMMP(mp2))
                                     : static_cast<DialogScript*>(WinQueryWindowPtr(dialog, QWL_USER));
    if (!script)
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    // Recorded before it is handled, so messages sent from within the handling appear after the
    // one that caused them.
    script->record({dialog, msg, mp1, mp2});
    if (msg == WM_INITDLG) {
        // Has to come before the WinSetFocus below: messages which that call sends to the dialog
        // look the script up in this window word and would otherwise go unrecorded.
        WinSetWindowPtr(dialog, QWL_USER, script);
        // Starts true and is combined with &=, so a single missing item turns it false for good.
        script->itemsExistedAtInit = true;
        for (const DialogItemResource& item : kItems)
            script->itemsExistedAtInit &= WinWindowFromID(dialog, item.id) != 0;
        script->visibleAtInit = WinIsWindowVisible(dialog) != 0;
        if (script->focusOnInit)
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, script->focusOnInit));
        script->dialog = dialog;
        return script->initResult;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

USHORT idOf(HWND hwnd)
{
    return WinQueryWindowUShort(hwnd, QWS_ID);
}

USHORT focusId()
{
    return idOf(focusWindow());
}

// A key as the focus window receives it, handled at once (no loop needed).
void sendKey(USHORT virtualKey, USHORT flags = 0)
{
    // Sent, not posted as pressKey does, so the focus and check states can be read on the next
    // line. In mp2 the low half is the character and the high half the virtual key.
    WinSendMsg(focusWindow(), WM_CHAR, MPFROMSHORT(KC_VIRTUALKEY | flags), MPFROM2SHORT(0, virtualKey));
}

void sendChar(char ch, USHORT flags = 0)
{
    // The cast stops a negative char from being sign-extended: where char is signed, 0xE9 is -23
    // and would become 0xFFE9 in the 16-bit half instead of 0x00E9.
    WinSendMsg(focusWindow(), WM_CHAR, MPFROMSHORT(KC_CHAR | flags),
               MPFROM2SHORT(static_cast<unsigned char>(ch), 0));
}

// False both before WM_INITDLG has stored the handle and between then and the dialog being shown,
// so waiting on it spans the whole opening.
bool dialogIsUp(const DialogScript& script)
{
    HWND dialog = script.dialog;
    return dialog && WinIsWindowVisible(dialog);
}

// Members are built in declaration order and destroyed in reverse, so the watchdog also covers
// setting up and tearing down the recorder and the PM connection.
class Dialog : public ::testing::Test {
protected:
    Watchdog watchdog{60s, "dialog test"};
    MessageRecorder owner;
    PmThread thread;
    HWND ownerWindow = 0;

    void SetUp() override
    {
        // The class must be registered before the owner window of that class can be created.
        MessageRecorder::registerClass(thread.hab());
        ownerWindow = owner.create(1, HWND_DESKTOP);
        ASSERT_NE(testModule(), 0u);
    }

    // Loads without running a message loop. The caller destroys the window, and does so before its
    // script goes out of scope.
    HWND load(DialogScript& script)
    {
        return WinLoadDlg(HWND_DESKTOP, ownerWindow, TestDlgProc, testModule(), kDialogId, &script);
    }

    // Runs the dialog modally on this thread while `act` plays the user.
    ULONG runWithUser(DialogScript& script, const std::function<void(HWND dialog)>& act)
    {
        ULONG result = 0;
        {
            // Started first, because WinDlgBox does not return until the dialog ends; `act`
            // therefore has to end it. The inner scope makes the destructor join the thread before
            // the result is returned, so the references captured here remain valid and whatever
            // `act` wrote can be read afterwards.
            User user([&] {
                ASSERT_TRUE(waitUntil([&] { return dialogIsUp(script); }));
                act(script.dialog);
            });
            result = WinDlgBox(HWND_DESKTOP, ownerWindow, TestDlgProc, testModule(), kDialogId, &script);
        }
        return result;
    }
};

}  // namespace

TEST_F(Dialog, TemplateIsConvertedFromDialogUnitsOfTheDefaultFont)
{
    // Multiples of 4 and 8 leave nothing to round: 40 units across must be exactly 10 average
    // widths, and 80 units up exactly 10 heights.
    const pm::FontInfo font = pm::backend().fontInfo(PM_DEFAULT_FONT);
    // Four units across are one average character, eight up are one character height.
    EXPECT_EQ(PmDialogUnitsToPixelsX(4 * 10), 10 * font.averageCharWidth);
    EXPECT_EQ(PmDialogUnitsToPixelsY(8 * 10), 10 * (font.maxAscender + font.maxDescender));

    DialogScript script;
    HWND dialog = load(script);
    ASSERT_NE(dialog, 0u);
    struct Case {
        HWND window;
        SHORT x, y, cx, cy;  // template values
    };
    // Values such as 42 across or 10 up are not whole multiples of 4 or 8. The expected side uses
    // the same conversion functions, so any rounding agrees.
    const Case cases[] = {
        {dialog, 42, -70, 201, 99},
        {WinWindowFromID(dialog, kFirst), 5, 66, 60, 10},
        {WinWindowFromID(dialog, kOff), 140, 8, 40, 14},
    };
    for (const Case& c : cases) {
        SWP swp;
        ASSERT_TRUE(WinQueryWindowPos(c.window, &swp));
        EXPECT_EQ((std::array<LONG, 4>{swp.x, swp.y, swp.cx, swp.cy}),
                  (std::array<LONG, 4>{PmDialogUnitsToPixelsX(c.x), PmDialogUnitsToPixelsY(c.y),
                                       PmDialogUnitsToPixelsX(c.cx), PmDialogUnitsToPixelsY(c.cy)}))
            << "window " << idOf(c.window);
    }
    WinDestroyWindow(dialog);
}

TEST_F(Dialog, ItemsAreMadeInTemplateOrderWithTheirTextsStylesAndPresentation)
{
    DialogScript script;
    HWND dialog = load(script);
    ASSERT_NE(dialog, 0u);
    std::vector<USHORT> order;
    // Compares the dialog's own item order with the table, hidden and disabled items included.
    for (HWND item : pm::dialogItems(dialog))
        order.push_back(idOf(item));
    std::vector<USHORT> expected;
    for (const DialogItemResource& item : kItems)
        expected.push_back(static_cast<USHORT>(item.id));
    EXPECT_EQ(order, expected);

    for (const DialogItemResource& item : kItems) {
        HWND hwnd = WinWindowFromID(dialog, item.id);
        char text[64];
        WinQueryWindowText(hwnd, sizeof text, text);
        EXPECT_STREQ(text, item.text);
        // The whole style word must match, so a bit added or lost while the item is made fails
        // here.
        EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_STYLE), item.style) << item.text;
        EXPECT_EQ(WinQueryWindow(hwnd, QW_OWNER), dialog);
    }
    EXPECT_EQ(WinQueryWindow(dialog, QW_OWNER), ownerWindow);

    HWND heading = WinWindowFromID(dialog, kHeading);
    char font[32] = {};
    ULONG found = 0;
    // The returned length counts the terminating null: 10 characters plus 1 gives 11.
    // QPF_NOINHERIT makes sure the value is set on the item itself and not taken from an owner.
    EXPECT_EQ(WinQueryPresParam(heading, PP_FONTNAMESIZE, 0, &found, sizeof font, font, QPF_NOINHERIT),
              std::strlen("24.Tms Rmn") + 1);
    EXPECT_STREQ(font, "24.Tms Rmn");
    LONG color = 0;
    EXPECT_EQ(WinQueryPresParam(heading, PP_FOREGROUNDCOLOR, 0, &found, sizeof color, &color, QPF_NOINHERIT),
              sizeof color);
    EXPECT_EQ(color, 0x00C8C8);
    WinDestroyWindow(dialog);
}

TEST_F(Dialog, InitDlgComesFirstAndDecidesTheFocus)
{
    struct Case {
        MRESULT initResult;
        USHORT focusOnInit;
        USHORT expectedFocus;
    };
    const Case cases[] = {
        {FALSE, 0, kFirst},              // the first tab stop
        {TRUE, DID_CANCEL, DID_CANCEL},  // the procedure placed it
        {FALSE, DID_CANCEL, kFirst},     // FALSE moves it to the first tab stop anyway
    };
    // Each case gets a fresh script, so that the first recorded message belongs to this dialog.
    for (const Case& c : cases) {
        DialogScript script;
        script.initResult = c.initResult;
        script.focusOnInit = c.focusOnInit;
        HWND dialog = load(script);
        ASSERT_NE(dialog, 0u);
        const auto seen = script.seen();
        ASSERT_FALSE(seen.empty());
        // mp1 names the first tab stop, the check box, because the heading before it has no
        // WS_TABSTOP. It is the same in all three cases, since the procedure moves the focus only
        // after receiving the message.
        EXPECT_EQ(seen.front(),
                  (RecordedMessage{dialog, WM_INITDLG, MPFROMHWND(WinWindowFromID(dialog, kFirst)),
                                   MPFROMP(&script)}));
        EXPECT_TRUE(script.itemsExistedAtInit);
        EXPECT_FALSE(script.visibleAtInit);
        EXPECT_EQ(focusId(), c.expectedFocus) << "WM_INITDLG answered " << c.initResult;
        WinDestroyWindow(dialog);
    }
}

TEST_F(Dialog, TabGoesThroughVisibleEnabledTabStopsInTemplateOrder)
{
    DialogScript script;
    HWND dialog = load(script);
    ASSERT_NE(dialog, 0u);
    ASSERT_EQ(focusId(), kFirst);
    // The hidden button and the disabled one are passed over; the walk goes round.
    const std::vector<USHORT> forward = {kRed, kGreen, kBlue, DID_OK, DID_CANCEL, kHelp, kFirst};
    std::vector<USHORT> walked;
    for (std::size_t i = 0; i < forward.size(); ++i) {
        sendKey(VK_TAB);
        walked.push_back(focusId());
    }
    EXPECT_EQ(walked, forward);

    struct Back {
        USHORT key;
        USHORT flags;
    };
    // Shift+Tab and the back-tab key must walk alike. From the check box the first step wraps
    // round to Help, and the seventh returns to the check box for the next key.
    for (Back back : {Back{VK_TAB, KC_SHIFT}, Back{VK_BACKTAB, 0}}) {
        walked.clear();
        for (std::size_t i = 0; i < forward.size(); ++i) {
            sendKey(back.key, back.flags);
            walked.push_back(focusId());
        }
        EXPECT_EQ(walked, (std::vector<USHORT>{kHelp, DID_CANCEL, DID_OK, kBlue, kGreen, kRed, kFirst}))
            << "key " << back.key;
    }
    WinDestroyWindow(dialog);
}

TEST_F(Dialog, CursorKeysMoveWithinTheGroupAndCheckAutoRadioButtons)
{
    DialogScript script;
    HWND dialog = load(script);
    ASSERT_NE(dialog, 0u);
    // Tab leaves the check box for Red, the first item of the radio button group.
    sendKey(VK_TAB);
    ASSERT_EQ(focusId(), kRed);
    struct Step {
        USHORT key;
        USHORT focus;  // afterwards, also the one checked button
    };
    // Starting on Red: Down to Green, Right to Blue, Down wraps to Red, Up wraps back to Blue,
    // Left to Green. Down and Right go forward, Up and Left go back.
    const Step steps[] = {
        {VK_DOWN, kGreen}, {VK_RIGHT, kBlue}, {VK_DOWN, kRed},  // round within the group
        {VK_UP, kBlue},    {VK_LEFT, kGreen},
    };
    for (const Step& step : steps) {
        sendKey(step.key);
        EXPECT_EQ(focusId(), step.focus) << "key " << step.key;
        // All three are queried after every step, which proves both that the focused button is
        // checked and that the previous one was unchecked.
        for (USHORT radio : {kRed, kGreen, kBlue})
            EXPECT_EQ(WinSendDlgItemMsg(dialog, radio, BM_QUERYCHECK, 0, 0), radio == step.focus ? 1u : 0u)
                << "after key " << step.key << ", button " << radio;
    }
    // The check box's group holds only a static besides it: the focus stays.
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kFirst));
    sendKey(VK_DOWN);
    EXPECT_EQ(focusId(), kFirst);
    WinDestroyWindow(dialog);
}

TEST_F(Dialog, MnemonicsPressButtonsAndAStaticLeadsToTheNextItem)
{
    DialogScript script;
    script.only = {WM_CONTROL};
    HWND dialog = load(script);
    ASSERT_NE(dialog, 0u);
    // Alt+G presses "~Green" (focus and check); a plain letter works while a
    // button has the focus.
    sendChar('g', KC_ALT);
    EXPECT_EQ(focusId(), kGreen);
    EXPECT_EQ(WinSendDlgItemMsg(dialog, kGreen, BM_QUERYCHECK, 0, 0), 1u);
    sendChar('F');
    EXPECT_EQ(focusId(), kFirst);
    EXPECT_EQ(WinSendDlgItemMsg(dialog, kFirst, BM_QUERYCHECK, 0, 0), 1u);
    // Exactly one BN_CLICKED for each press, in order. The id is in the low half of mp1 and the
    // notification code in the high half. The heading's mnemonic comes after this comparison and
    // is judged by the focus alone.
    EXPECT_EQ(script.seen(), (std::vector<RecordedMessage>{
                                 {dialog, WM_CONTROL, MPFROM2SHORT(kGreen, BN_CLICKED),
                                  MPFROMHWND(WinWindowFromID(dialog, kGreen))},
                                 {dialog, WM_CONTROL, MPFROM2SHORT(kFirst, BN_CLICKED),
                                  MPFROMHWND(WinWindowFromID(dialog, kFirst))},
                             }));
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kBlue));
    sendChar('a', KC_ALT);  // "He~ading" is a DT_MNEMONIC static: the next item takes the focus
    EXPECT_EQ(focusId(), kFirst);
    WinDestroyWindow(dialog);
}

TEST_F(Dialog, OpeningAndEscapeInOrder)
{
    DialogScript script;
    // WM_CLOSE is recorded although the expected list has none: this shows that Escape ends the
    // dialog through WM_COMMAND, without a close message.
    script.only = {WM_INITDLG, WM_SHOW, WM_COMMAND, WM_CLOSE, WM_DESTROY};
    const ULONG result = runWithUser(script, [](HWND) { pressKey(VK_ESC); });
    EXPECT_EQ(result, DID_CANCEL);
    const HWND d = script.dialog;
    const auto seen = script.seen();
    ASSERT_FALSE(seen.empty());
    // mp1 of the first message is copied from the record, because the item it names is gone once
    // WinDlgBox has returned. The rest fixes the order of the ending: the command, then hiding,
    // then destruction.
    const std::vector<RecordedMessage> expected = {
        {d, WM_INITDLG, seen.front().mp1, MPFROMP(&script)},
        {d, WM_SHOW, MPFROMSHORT(TRUE), 0},
        {d, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE)},
        {d, WM_SHOW, MPFROMSHORT(FALSE), 0},
        {d, WM_DESTROY, 0, 0},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(Dialog, WhatEachWayOfEndingGives)
{
    struct Case {
        const char* name;
        std::function<void(HWND dialog)> act;
        ULONG expected;
    };
    // Runs on the user's thread, where a posted Tab takes effect only later. Without waiting for
    // the focus to move, the loop would post further Tabs and overshoot. From the check box,
    // Cancel takes five. The id must be a reachable stop, or the loop goes round without end.
    auto tabTo = [](USHORT id) {
        while (focusId() != id) {
            const USHORT before = focusId();
            pressKey(VK_TAB);
            ASSERT_TRUE(waitUntil([&] { return focusId() != before; }));
        }
    };
    const Case cases[] = {
        {"Enter on a check box presses the default button", [](HWND) { pressKey(VK_ENTER); }, DID_OK},
        {"Enter on a push button presses that one",
         [&](HWND) {
             tabTo(DID_CANCEL);
             pressKey(VK_NEWLINE);
         },
         DID_CANCEL},
        {"Escape", [](HWND) { pressKey(VK_ESC); }, DID_CANCEL},
        {"WM_CLOSE", [](HWND d) { WinPostMsg(d, WM_CLOSE, 0, 0); }, DID_CANCEL},
        {"Close on the system menu",
         [](HWND d) {
             WinPostMsg(d, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
         },
         DID_CANCEL},
        {"click on OK", [](HWND d) { click(WinWindowFromID(d, DID_OK)); }, DID_OK},
        {"click on Cancel", [](HWND d) { click(WinWindowFromID(d, DID_CANCEL)); }, DID_CANCEL},
        {"Alt+C", [](HWND) { typeChar('c', KC_ALT); }, DID_CANCEL},
        {"o with a button focused", [](HWND) { typeChar('o'); }, DID_OK},
        {"a click on a disabled button does nothing",
         [](HWND d) {
             // Had this click ended the dialog, the result would be the button's id, 17. Getting
             // DID_CANCEL shows that the Escape after it did so.
             click(WinWindowFromID(d, kOff));
             pressKey(VK_ESC);
         },
         DID_CANCEL},
    };
    // A new script for each run: a handle left from the previous dialog would otherwise be what
    // dialogIsUp looks at before the new one is loaded.
    for (const Case& c : cases) {
        DialogScript script;
        EXPECT_EQ(runWithUser(script, c.act), c.expected) << c.name;
    }
}

TEST_F(Dialog, HelpButtonAsksForHelpWithoutEndingTheDialog)
{
    DialogScript script;
    script.only = {WM_HELP, WM_COMMAND};
    std::atomic<USHORT> focusAfterClick{0};
    const ULONG result = runWithUser(script, [&](HWND d) {
        click(WinWindowFromID(d, kHelp));
        // click posts the focus request ahead of the click itself, so once WM_HELP is recorded the
        // request has been handled and the focus can be judged.
        ASSERT_TRUE(waitUntil([&] { return !script.seen().empty(); }));
        focusAfterClick = focusId();
        pressKey(VK_ESC);
    });
    EXPECT_EQ(result, DID_CANCEL);
    const HWND d = script.dialog;
    // The help button yields WM_HELP in place of WM_COMMAND. The TRUE in mp2 marks the pointer as
    // the source; the Escape that follows carries FALSE.
    EXPECT_EQ(script.seen(),
              (std::vector<RecordedMessage>{
                  {d, WM_HELP, MPFROMSHORT(kHelp), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE)},
                  {d, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE)},
              }));
    // BS_NOPOINTERFOCUS: the click left the focus where it was.
    EXPECT_EQ(focusAfterClick, kFirst);
}

TEST_F(Dialog, OwnerIsDisabledWhileItRunsButStillHandlesPostedMessages)
{
    constexpr ULONG UM_PING = WM_USER + 7;
    // Other messages to the owner are left out, so a non-empty record means that the ping arrived.
    owner.only({UM_PING});
    // Gives the owner the focus first, so that the last check has a place for it to return to.
    WinSetFocus(HWND_DESKTOP, ownerWindow);
    std::atomic<bool> ownerDisabledMeanwhile{false};
    DialogScript script;
    const ULONG result = runWithUser(script, [&](HWND) {
        ownerDisabledMeanwhile = !WinIsWindowEnabled(ownerWindow);
        // Posted to the main thread, which is inside WinDlgBox at this point: only the dialog's
        // own message loop can dispatch it to the owner.
        WinPostMsg(ownerWindow, UM_PING, MPFROMLONG(1), 0);
        ASSERT_TRUE(waitUntil([&] { return !owner.messages().empty(); }));
        pressKey(VK_ESC);
    });
    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_TRUE(ownerDisabledMeanwhile);
    EXPECT_EQ(owner.messages(), (std::vector<RecordedMessage>{{ownerWindow, UM_PING, 1, 0}}));
    EXPECT_TRUE(WinIsWindowEnabled(ownerWindow));
    EXPECT_EQ(focusWindow(), ownerWindow);  // the focus is back where it was
}

TEST_F(Dialog, DismissedFromAnotherThreadItIsHiddenOnItsOwn)
{
    DialogScript script;
    HWND dialog = load(script);
    ASSERT_NE(dialog, 0u);
    ULONG result = 0;
    {
        User user([&] {
            // The dialog was loaded hidden, so its becoming visible shows that WinProcessDlg has
            // started on the main thread.
            ASSERT_TRUE(waitUntil([&] { return WinIsWindowVisible(dialog) != 0; }));
            WinDismissDlg(dialog, 7);
        });
        result = WinProcessDlg(dialog);
    }
    // The value given to WinDismissDlg comes back unchanged, even one that is no item's id.
    EXPECT_EQ(result, 7u);
    // WinProcessDlg only hides the dialog, whereas WinDlgBox also destroys it. The handle is still
    // valid here and the test destroys it itself.
    EXPECT_FALSE(WinIsWindowVisible(dialog));
    EXPECT_TRUE(WinIsWindowEnabled(ownerWindow));
    WinDestroyWindow(dialog);
}

TEST_F(Dialog, AnOwnerDisabledBeforeStaysDisabled)
{
    // Ending the dialog must restore the owner's earlier state, not simply enable it.
    WinEnableWindow(ownerWindow, FALSE);
    DialogScript script;
    EXPECT_EQ(runWithUser(script, [](HWND) { pressKey(VK_ESC); }), DID_CANCEL);
    EXPECT_FALSE(WinIsWindowEnabled(ownerWindow));
}

TEST_F(Dialog, QuitSeenInsideEndsTheDialogAndIsHandedOn)
{
    // Fetched on the main thread, because the user's thread has a queue of its own and the quit
    // has to reach the one the dialog is reading.
    const HMQ queue = thread.hmq();
    DialogScript script;
    const ULONG result = runWithUser(script, [&](HWND) { WinPostQueueMsg(queue, WM_QUIT, 0, 0); });
    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_TRUE(WinIsWindowEnabled(ownerWindow));
    QMSG msg{};
    bool sawQuit = false;
    // WinPeekMsg returns WM_QUIT like any other message, so the loop empties the queue, and |=
    // keeps the finding when other messages follow.
    while (WinPeekMsg(thread.hab(), &msg, 0, 0, 0, PM_REMOVE))
        sawQuit |= msg.msg == WM_QUIT;
    EXPECT_TRUE(sawQuit);
}

TEST_F(Dialog, MissingTemplatesAndNonDialogsFail)
{
    DialogScript script;
    EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, ownerWindow, TestDlgProc, testModule(), kMissingDialogId, &script),
              0u);
    // The two calls report a missing template differently: WinLoadDlg with a null handle,
    // WinDlgBox with DID_ERROR.
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, ownerWindow, TestDlgProc, testModule(), kMissingDialogId, &script),
              DID_ERROR);
    // The owner is a valid window but not a dialog, so both processing and dismissing it are
    // refused.
    EXPECT_EQ(WinProcessDlg(ownerWindow), DID_ERROR);
    EXPECT_FALSE(WinDismissDlg(ownerWindow, DID_OK));
    // None of the failed calls may leave the owner disabled.
    EXPECT_TRUE(WinIsWindowEnabled(ownerWindow));
}

TEST_F(Dialog, ADialogOnItsOwnThreadKeepsAnOwnerOnThisThreadDisabledButRunning)
{
    // As the abandon confirmation runs: its own thread and queue, owned by a
    // window of the main thread, which goes on dispatching meanwhile.
    constexpr ULONG UM_PING = WM_USER + 9;
    owner.only({UM_PING});
    DialogScript script;
    std::atomic<ULONG> result{0};
    std::atomic<bool> finished{false};
    std::thread confirmation([&] {
        // Gives this thread its own PM connection, which must exist before the dialog is made and
        // last until it is gone.
        PmThread own;
        result = WinDlgBox(HWND_DESKTOP, ownerWindow, TestDlgProc, testModule(), kDialogId, &script);
        // Set after the result, so whoever sees it true can read the final result.
        finished = true;
    });
    // Pumps instead of using waitUntil, which only sleeps: the owner belongs to this thread, and
    // its messages are dispatched only while the thread pumps.
    ASSERT_TRUE(thread.pumpUntil([&] { return dialogIsUp(script); }));
    EXPECT_FALSE(WinIsWindowEnabled(ownerWindow));
    WinPostMsg(ownerWindow, UM_PING, 0, 0);
    ASSERT_TRUE(thread.pumpUntil([&] { return !owner.messages().empty(); }));
    // pressKey posts to whichever window has the focus at that moment, so Escape has to wait until
    // the dialog's first item has it.
    ASSERT_TRUE(waitUntil([&] { return focusId() == kFirst; }));
    pressKey(VK_ESC);
    // Keeps dispatching until the dialog has ended. Going straight to join would block this thread
    // while the closing dialog may still need the owner to handle messages.
    EXPECT_TRUE(thread.pumpUntil([&] { return finished.load(); }));
    confirmation.join();
    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_TRUE(WinIsWindowEnabled(ownerWindow));
}

TEST_F(Dialog, AnOwnerTheWindowManagerActivatesLeavesTheFocusInTheDialog)
{
    // As when the window manager, on another window's closing, activates
    // the disabled owner: the keys still go to the dialog.
    constexpr ULONG UM_PING = WM_USER + 5;
    owner.only({UM_PING});
    DialogScript script;
    // Plain variables are enough: they are written on the user's thread and read only after
    // runWithUser has joined it.
    HWND focusBefore = 0, focusAfter = 0;
    const ULONG result = runWithUser(script, [&](HWND dialog) {
        ASSERT_TRUE(waitUntil([&] { return focusId() == kFirst; }));
        focusBefore = WinWindowFromID(dialog, kFirst);
        WinPostMsg(ownerWindow, PMM_USERFOCUS, 0, 0);
        WinPostMsg(ownerWindow, UM_PING, 0, 0);  // handled after it
        ASSERT_TRUE(waitUntil([&] { return !owner.messages().empty(); }));
        focusAfter = WinQueryFocus(HWND_DESKTOP);
        // If the focus did move, the dialog must still be ended some other way, or WinDlgBox would
        // never return and the comparison below could not report the failure.
        if (focusAfter == focusBefore)
            pressKey(VK_ESC);
        else
            WinDismissDlg(dialog, DID_CANCEL);  // Esc would go to the owner
    });
    EXPECT_NE(focusBefore, 0u);
    EXPECT_EQ(focusAfter, focusBefore);
    EXPECT_EQ(result, DID_CANCEL);
}
