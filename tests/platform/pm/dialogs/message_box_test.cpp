// Message boxes: the buttons, icon and text the styles ask for, the results
// of keys and clicks, modality to the owner, and the log tests read back.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/pm/backend.h"
#include "platform/pm/controls/static.h"
#include "platform/pm/dialogs/message_box.h"
#include "platform/pm/dialogs/message_box_log.h"
#include "platform/pm/pm.h"
#include "platform/pm/system_pointers.h"
#include "tests/platform/pm/dialogs/dialog_test_user.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace dialog_test;
using namespace std::chrono_literals;

namespace {

// The box still up, once one is; 0 after the limit.
HWND waitForOpenBox()
{
    HWND box = 0;
    pm::waitForMessageBoxLog(
        [&](const std::vector<pm::MessageBoxRecord>& log) {
            // A record without a window belongs to a box that could not be shown, and an answered
            // one is over; both are passed over. The loop does not stop at the first match, so
            // with several boxes open the latest logged one is taken.
            for (const auto& record : log)
                if (!record.answered && record.box)
                    box = record.box;
            return box != 0;
        },
        5s);
    // An entry in the log does not by itself mean that the box is on the screen, and keys or
    // clicks sent too early could be lost.
    if (box)
        waitUntil([&] { return WinIsWindowVisible(box) != 0; });
    return box;
}

USHORT idOf(HWND hwnd)
{
    return WinQueryWindowUShort(hwnd, QWS_ID);
}

// WinMessageBox returns only after an answer, so `show` sets up a User first and then opens the
// box. The User finds the box through the message box log, and `act` must see to it that the box
// is answered, or the call goes on until the watchdog steps in.
class MessageBox : public ::testing::Test {
protected:
    Watchdog watchdog{60s, "message box test"};
    MessageRecorder recorder;
    PmThread thread;
    HWND owner = 0;

    void SetUp() override
    {
        MessageRecorder::registerClass(thread.hab());
        // The owner test posts WM_USER and then waits for any recorded message at all, which
        // proves something only if no other kind is kept.
        recorder.only({WM_USER});
        owner = recorder.create(1, HWND_DESKTOP);
        // The log outlives a single test. Entries from an earlier one would upset the tests that
        // count records.
        pm::clearMessageBoxLog();
    }

    // Shows a box owned by `owner` while `act` plays the user on the box.
    ULONG show(ULONG style, const std::function<void(HWND box)>& act, PCSZ text = "Ahoy?",
               PCSZ caption = "Avast!")
    {
        ULONG result = 0;
        // Has to be in place before the call below, which blocks this thread. The tests look at
        // what `act` wrote only after `show` has returned.
        User user([&] {
            HWND box = waitForOpenBox();
            ASSERT_NE(box, 0u);
            act(box);
        });
        result = WinMessageBox(HWND_DESKTOP, owner, text, caption, 0, style);
        return result;
    }
};

// Goes by id and not by label or position, so it serves the standard buttons and the caller's own
// alike.
void clickButton(HWND box, ULONG id)
{
    click(WinWindowFromID(box, id));
}

}  // namespace

TEST_F(MessageBox, KeysAndClicksGiveTheButtonsResult)
{
    struct Case {
        const char* name;
        ULONG style;
        std::function<void(HWND)> act;
        ULONG expected;
    };
    // These two ignore the box handle: a key goes to the window with the focus, so the rows also
    // rely on an open box having taken it.
    auto escape = [](HWND) { pressKey(VK_ESC); };
    auto enter = [](HWND) { pressKey(VK_ENTER); };
    // Enter gives the default button, which MB_DEFBUTTON2 moves to the second: in an OK/Cancel box
    // it then answers Cancel. Escape gives Cancel where there is one, and in a box with a single
    // button it gives that button, so MB_OK answers MBID_OK and MB_ENTER answers MBID_ENTER.
    const Case cases[] = {
        {"OK, Escape", MB_OK | MB_ICONEXCLAMATION, escape, MBID_OK},
        {"OK, Enter", MB_OK, enter, MBID_OK},
        {"OK/Cancel, Escape", MB_OKCANCEL, escape, MBID_CANCEL},
        {"OK/Cancel with the second default, Enter", MB_OKCANCEL | MB_DEFBUTTON2, enter, MBID_CANCEL},
        {"Retry/Cancel, Enter", MB_RETRYCANCEL, enter, MBID_RETRY},
        {"Retry/Cancel, Escape", MB_RETRYCANCEL, escape, MBID_CANCEL},
        {"Yes/No, click No", MB_YESNO | MB_ICONQUESTION, [](HWND b) { clickButton(b, MBID_NO); }, MBID_NO},
        {"Yes/No, Enter", MB_YESNO, enter, MBID_YES},
        {"Yes/No, Alt+N", MB_YESNO, [](HWND) { typeChar('n', KC_ALT); }, MBID_NO},
        // No Cancel and more than one button: Escape and Close do nothing, the
        // click after them decides.
        {"Yes/No, Escape then Yes", MB_YESNO,
         [](HWND b) {
             // If Escape ended the box, the result would not be the MBID_YES that the click is
             // there to give.
             pressKey(VK_ESC);
             clickButton(b, MBID_YES);
         },
         MBID_YES},
        {"Yes/No, Close then No", MB_YESNO,
         [](HWND b) {
             // Takes the road of the system menu's Close command, while the Yes/No/Cancel row
             // below posts WM_CLOSE straight to the box.
             WinPostMsg(b, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
             clickButton(b, MBID_NO);
         },
         MBID_NO},
        {"Yes/No/Cancel, Close", MB_YESNOCANCEL, [](HWND b) { WinPostMsg(b, WM_CLOSE, 0, 0); }, MBID_CANCEL},
        {"Abort/Retry/Ignore, click Ignore", MB_ABORTRETRYIGNORE, [](HWND b) { clickButton(b, MBID_IGNORE); },
         MBID_IGNORE},
        {"Enter, Escape", MB_ENTER, escape, MBID_ENTER},
    };
    // The boxes come strictly one after another, so at most one unanswered box is in the log when
    // a row's user looks for it.
    for (const Case& c : cases)
        EXPECT_EQ(show(c.style, c.act), c.expected) << c.name;
}

TEST_F(MessageBox, ButtonsIconAndTextAsTheStyleAsks)
{
    struct Case {
        ULONG style;
        std::vector<USHORT> buttons;  // left to right
        USHORT defaultButton;
        LONG icon;  // SPTR_*, 0 none
    };
    // The icon names differ between the two sides: MB_ICONEXCLAMATION shows SPTR_ICONWARNING,
    // MB_ICONASTERISK shows SPTR_ICONINFORMATION and MB_ICONHAND shows SPTR_ICONERROR. Without an
    // icon style the box must have no icon at all, which the first row covers.
    const Case cases[] = {
        {MB_OK, {MBID_OK}, MBID_OK, 0},
        {MB_YESNO | MB_ICONQUESTION, {MBID_YES, MBID_NO}, MBID_YES, SPTR_ICONQUESTION},
        {MB_RETRYCANCEL | MB_ICONEXCLAMATION, {MBID_RETRY, MBID_CANCEL}, MBID_RETRY, SPTR_ICONWARNING},
        {MB_OKCANCEL | MB_ICONASTERISK | MB_DEFBUTTON2,
         {MBID_OK, MBID_CANCEL},
         MBID_CANCEL,
         SPTR_ICONINFORMATION},
        {MB_YESNOCANCEL | MB_ICONHAND, {MBID_YES, MBID_NO, MBID_CANCEL}, MBID_YES, SPTR_ICONERROR},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a button or an icon found in an earlier box cannot make a later
        // one pass.
        std::vector<USHORT> buttons;
        USHORT defaultButton = 0;
        USHORT focused = 0;
        LONG icon = 0;
        std::string caption;
        show(c.style, [&](HWND box) {
            // The buttons are noted in the order the enumeration gives the children, which is
            // their z-order. Comparing that with the left-to-right list ties the two orders
            // together, so creating the buttons in another order would fail here.
            for (HENUM e = WinBeginEnumWindows(box); HWND child = WinGetNextWindow(e);) {
                char className[8];
                WinQueryClassName(child, sizeof className, className);
                const ULONG style = WinQueryWindowULong(child, QWL_STYLE);
                if (std::string(className) == WC_BUTTON) {
                    buttons.push_back(idOf(child));
                    // The default button is read from its style and the focus separately below,
                    // since a box could mark one button and focus another.
                    if (style & BS_DEFAULT)
                        defaultButton = idOf(child);
                }
                // The icon control is asked for its pointer handle, which is turned back into the
                // SPTR_* number it was loaded for. With no such child, `icon` stays 0, the table's
                // value for none.
                if (idOf(child) == pm::messageBoxIconId)
                    icon = pm::systemPointerId(LONGFROMMR(WinSendMsg(child, SM_QUERYHANDLE, 0, 0)));
            }
            focused = idOf(focusWindow());
            char title[32];
            WinQueryWindowText(box, sizeof title, title);
            caption = title;
            // The answer is of no interest here; this just ends the box so that `show` can return.
            WinDismissDlg(box, MBID_OK);
        });
        EXPECT_EQ(buttons, c.buttons) << c.style;
        EXPECT_EQ(defaultButton, c.defaultButton) << c.style;
        EXPECT_EQ(focused, c.defaultButton) << c.style;
        EXPECT_EQ(icon, c.icon) << c.style;
        EXPECT_EQ(caption, "Avast!");
    }
}

TEST_F(MessageBox, LongTextWrapsInsideTheBoxAboveTheButtons)
{
    // About 400 characters with one unbroken run of 300 in the middle, so wrapping cannot rely on
    // spaces alone to keep the text inside the box. It still fits the 512-byte buffer it is read
    // back into.
    const std::string text = "Can't put in to port.  Save error.  Abort exit?  " + std::string(300, 'x') +
                             " and a few more words to make it run over several lines";
    // Gathered while the box is up and checked after it is gone, when its windows can no longer be
    // asked. Each array holds x, y, width and height in that order.
    struct Seen {
        std::array<LONG, 4> box{}, textRect{}, yes{};
        ULONG textStyle = 0;
        std::string shown;
    } seen;
    show(
        MB_YESNO | MB_ICONEXCLAMATION,
        [&](HWND box) {
            auto rect = [](HWND hwnd) {
                SWP swp{};
                WinQueryWindowPos(hwnd, &swp);
                return std::array<LONG, 4>{swp.x, swp.y, swp.cx, swp.cy};
            };
            HWND textWindow = WinWindowFromID(box, pm::messageBoxTextId);
            seen.box = rect(box);
            seen.textRect = rect(textWindow);
            seen.yes = rect(WinWindowFromID(box, MBID_YES));
            seen.textStyle = WinQueryWindowULong(textWindow, QWL_STYLE);
            char buffer[512];
            WinQueryWindowText(textWindow, sizeof buffer, buffer);
            seen.shown = buffer;
            clickButton(box, MBID_YES);
        },
        text.c_str());
    EXPECT_EQ(seen.shown, text);
    // Masked down to the control type and the word-break bit, so other style bits may change
    // without failing the test.
    EXPECT_EQ(seen.textStyle & (SS_TYPEMASK | DT_WORDBREAK), SS_TEXT | DT_WORDBREAK);
    const pm::FontInfo font = pm::backend().fontInfo(PM_DEFAULT_FONT);
    // The height the box is expected to give each line of text, external leading included.
    const LONG lineHeight = font.maxAscender + font.maxDescender + font.externalLeading;
    EXPECT_GT(seen.textRect[3], 2 * lineHeight) << "several lines";
    // The text window must be a whole number of lines high, so that no line is cut: with lines of
    // 16, a height of 80 is five lines, while 85 would leave a remainder of 5.
    EXPECT_EQ(seen.textRect[3] % lineHeight, 0);
    // Inside the box, above the buttons, and the box on the screen.
    EXPECT_GE(seen.textRect[0], 0);
    // A child's position is relative to its parent, so the right edge of the text is held against
    // the width of the box, not against the box's place on the screen.
    EXPECT_LE(seen.textRect[0] + seen.textRect[2], seen.box[2]);
    EXPECT_LE(seen.textRect[1] + seen.textRect[3], seen.box[3]);
    // PM counts y upwards from the bottom edge, so "above" means a larger y. A button at y 10 with
    // height 20 ends at 30, and the text must start beyond that.
    EXPECT_GT(seen.textRect[1], seen.yes[1] + seen.yes[3]);
    EXPECT_GE(seen.box[0], 0);
    EXPECT_LE(seen.box[0] + seen.box[2], WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
}

TEST_F(MessageBox, OwnerIsDisabledMeanwhileAndGetsTheFocusBack)
{
    // The focus is put on a child of the owner, so the last check shows that it returns to the
    // very window that had it, not merely to the owner.
    HWND field = WinCreateWindow(owner, WC_BUTTON, "~Go", BS_PUSHBUTTON | WS_VISIBLE, 0, 0, 10, 10, owner,
                                 HWND_TOP, 9, nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, field);
    // Written on the user's side while this thread sits in the message box call, hence atomic.
    std::atomic<bool> disabledMeanwhile{false};
    std::atomic<bool> postedHandledMeanwhile{false};
    const ULONG result = show(MB_YESNO, [&](HWND box) {
        disabledMeanwhile = !WinIsWindowEnabled(owner);
        WinPostMsg(owner, WM_USER, 0, 0);
        // The wait comes before the click, so the posted message has to be handled while the box
        // is still open. Disabling the owner must keep the user out, not stop messages to its
        // thread's windows from being delivered.
        postedHandledMeanwhile = waitUntil([&] { return !recorder.messages().empty(); });
        clickButton(box, MBID_NO);
    });
    EXPECT_EQ(result, MBID_NO);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(postedHandledMeanwhile);
    EXPECT_TRUE(WinIsWindowEnabled(owner));
    EXPECT_EQ(focusWindow(), field);
}

namespace {

constexpr ULONG kDialogId = 400;
// One above WM_USER, so it stays apart from the message the fixture's recorder listens for.
constexpr ULONG UM_ASK = WM_USER + 1;
// The only control in the dialog, so the focus lands on it. The box then gets this button as its
// owner, which is what the test compares.
constexpr DialogItemResource kItems[] = {
    {WC_BUTTON, "~Ok", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 5, 5, 40, 14, DID_OK},
};
constexpr DialogResource kDialogs[] = {
    {kDialogId, "Editor", FS_DLGBORDER, FCF_TITLEBAR, 0, 0, 100, 60, kItems}};
const ResourceModule kModule{{}, {}, {}, kDialogs, {}, {}, {}};

// Shared by the dialog procedure, which reaches it through the window's QWL_USER pointer, and by
// the test, which owns it and must keep it alive until WinDlgBox returns.
struct Nested {
    HWND dialog = 0;
    ULONG answer = 0;
    bool dialogEnabledAfter = false;
};

// A dialog that asks a question as soon as it runs, with its focus window
// as the box's owner, then ends with the answer.
MRESULT AskingDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Not set until WM_INITDLG has stored it, so messages before that may find nothing here.
    // UM_ASK can use it because it is posted only after the pointer is in place.
    auto* nested = static_cast<Nested*>(WinQueryWindowPtr(dialog, QWL_USER));
    switch (msg) {
    case WM_INITDLG:
        WinSetWindowPtr(dialog, QWL_USER, PVOIDFROMMP(mp2));
        // Goes through mp2 because `nested` was fetched before the pointer was stored a line
        // above.
        static_cast<Nested*>(PVOIDFROMMP(mp2))->dialog = dialog;
        // Posted, not asked right here, so that the dialog finishes opening and its focus is
        // settled before the box takes the focus window as its owner.
        WinPostMsg(dialog, UM_ASK, 0, 0);
        return FALSE;
    case UM_ASK:
        nested->answer =
            WinMessageBox(HWND_DESKTOP, WinQueryFocus(HWND_DESKTOP), "Sure?", "Ship Ahoy!", 0, MB_YESNO);
        // Read between the box's return and the dismissal, the one moment that shows whether the
        // box enabled the dialog again.
        nested->dialogEnabledAfter = WinIsWindowEnabled(dialog) != 0;
        // Passes the answer on as the dialog's own result, so the test expects MBID_YES both from
        // WinDlgBox and in `nested.answer`.
        WinDismissDlg(dialog, nested->answer);
        return 0;
    default:
        return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

}  // namespace

TEST_F(MessageBox, ABoxOverADialogDisablesTheDialogWhileTheMainOwnerStaysDisabled)
{
    const HMODULE module = PmRegisterResourceModule(&kModule);
    Nested nested;
    std::atomic<bool> dialogDisabled{false};
    std::atomic<bool> ownerDisabled{false};
    std::atomic<HWND> boxOwner{0};
    std::atomic<HWND> focusInDialog{0};
    ULONG result = 0;
    {
        User user([&] {
            HWND box = waitForOpenBox();
            ASSERT_NE(box, 0u);
            // The dialog's handle is filled in during WM_INITDLG, well before the box can appear,
            // so it is valid by now.
            dialogDisabled = !WinIsWindowEnabled(nested.dialog);
            ownerDisabled = !WinIsWindowEnabled(owner);
            boxOwner = WinQueryWindow(box, QW_OWNER);
            focusInDialog = WinWindowFromID(nested.dialog, DID_OK);
            clickButton(box, MBID_YES);
        });
        // The pointer to `nested` arrives in the dialog procedure as mp2 of WM_INITDLG.
        result = WinDlgBox(HWND_DESKTOP, owner, AskingDlgProc, module, kDialogId, &nested);
    }
    EXPECT_EQ(result, MBID_YES);
    EXPECT_EQ(nested.answer, MBID_YES);
    EXPECT_TRUE(dialogDisabled);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_EQ(boxOwner, focusInDialog);  // the focus window, the dialog's OK button
    EXPECT_NE(boxOwner, 0u);
    EXPECT_TRUE(nested.dialogEnabledAfter);
    EXPECT_TRUE(WinIsWindowEnabled(owner));
}

TEST_F(MessageBox, EveryBoxIsLoggedWithItsAnswer)
{
    show(
        MB_YESNO | MB_ICONQUESTION, [](HWND b) { clickButton(b, MBID_NO); }, "Shall I deduct?", "Ship Ahoy!");
    show(
        MB_OK, [](HWND) { pressKey(VK_ENTER); }, "Print function not available in this version!", "Avast!");
    const auto log = pm::messageBoxLog();
    // ASSERT, not EXPECT, since the lines below index both entries.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].caption, "Ship Ahoy!");
    EXPECT_EQ(log[0].text, "Shall I deduct?");
    EXPECT_EQ(log[0].style, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(log[0].owner, owner);
    EXPECT_TRUE(log[0].answered);
    EXPECT_EQ(log[0].result, MBID_NO);
    EXPECT_EQ(log[1].caption, "Avast!");
    EXPECT_EQ(log[1].result, MBID_OK);
    // Serials grow with each box, so the order of the log is also the order in which the boxes
    // were put up.
    EXPECT_LT(log[0].serial, log[1].serial);
    EXPECT_FALSE(WinIsWindow(0, log[0].box)) << "the box is gone once answered";
}

TEST_F(MessageBox, ABoxThatCannotBeShownAnswersError)
{
    // All the button bits together name no known set of buttons, so there is nothing to show and
    // the call must return at once. No User is set up, as no box would be there to answer.
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner, "text", "caption", 0, MB_BUTTONMASK), MBID_ERROR);
    ULONG fromBareThread = 0;
    // This thread has no message queue, which a box needs. Joining at once makes the plain
    // variable fit to read.
    std::thread([&] { fromBareThread = WinMessageBox(HWND_DESKTOP, 0, "text", "caption", 0, MB_OK); }).join();
    EXPECT_EQ(fromBareThread, MBID_ERROR);
    const auto log = pm::messageBoxLog();
    ASSERT_EQ(log.size(), 2u);
    // Failed boxes are logged as well, already answered and with no window. That is why
    // waitForOpenBox checks both fields.
    for (const auto& record : log) {
        EXPECT_TRUE(record.answered);
        EXPECT_EQ(record.result, MBID_ERROR);
        EXPECT_EQ(record.box, 0u);
    }
    EXPECT_TRUE(WinIsWindowEnabled(owner));
}

// A box with the caller's own buttons: their texts left to right, the first
// the default, a click or a mnemonic giving the caller's id, and Escape
// answering Cancel where one of them is it (nothing where none is).
TEST_F(MessageBox, TheCallersButtonsGiveTheirOwnIds)
{
    // Larger than one byte on purpose: cut to its low byte, 0x0101 would come back as 1.
    constexpr ULONG kAnother = 0x0101;
    const MB2D withCancel[] = {{"~Retry", MBID_RETRY}, {"~Cancel", MBID_CANCEL}, {"It is ~another disk", kAnother}};
    const MB2D withoutCancel[] = {{"~Keep", 0x0201}, {"~Drop", 0x0202}};
    // The counterpart of `show` for WinMessageBox2, with the number of buttons given apart from
    // the array.
    auto run = [&](const MB2D* buttons, ULONG count, const std::function<void(HWND)>& act) {
        ULONG result = 0;
        User user([&] {
            HWND box = waitForOpenBox();
            ASSERT_NE(box, 0u);
            act(box);
        });
        result = WinMessageBox2(HWND_DESKTOP, owner, "Ahoy?", "Avast!", 0, MB_ICONEXCLAMATION, buttons, count);
        return result;
    };
    std::vector<std::string> labels;
    std::vector<USHORT> ids;
    USHORT focused = 0;
    EXPECT_EQ(run(withCancel, 3,
                  [&](HWND box) {
                      for (HENUM e = WinBeginEnumWindows(box); HWND child = WinGetNextWindow(e);) {
                          char className[8];
                          WinQueryClassName(child, sizeof className, className);
                          // The text and the icon are children of the box too, and only the
                          // buttons are compared.
                          if (std::string(className) != WC_BUTTON)
                              continue;
                          char text[80];
                          WinQueryWindowText(child, sizeof text, text);
                          labels.push_back(text);
                          ids.push_back(idOf(child));
                      }
                      focused = idOf(focusWindow());
                      clickButton(box, kAnother);
                  }),
              kAnother);
    // The labels keep their tilde when read back, since it is part of the window text and marks
    // the mnemonic.
    EXPECT_EQ(labels, (std::vector<std::string>{"~Retry", "~Cancel", "It is ~another disk"}));
    EXPECT_EQ(ids, (std::vector<USHORT>{MBID_RETRY, MBID_CANCEL, kAnother}));
    EXPECT_EQ(focused, MBID_RETRY);
    EXPECT_EQ(run(withCancel, 3, [](HWND) { pressKey(VK_ESC); }), MBID_CANCEL);
    // The mnemonic stands in the middle of "It is ~another disk" and works without Alt here,
    // unlike the Alt+N row above.
    EXPECT_EQ(run(withCancel, 3, [](HWND) { typeChar('a'); }), kAnother);
    EXPECT_EQ(run(withoutCancel, 2,
                  [](HWND box) {
                      pressKey(VK_ESC);  // no Cancel among them: the box stays
                      clickButton(box, 0x0202);
                  }),
              0x0202u);
}
