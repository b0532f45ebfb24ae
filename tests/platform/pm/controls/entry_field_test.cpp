// Entry fields: the text limit on typing, setting and pasting, the editing
// keys, the selection, what the owner hears and which keys it gets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/pm/controls/entry_field.h"
#include "platform/pm/pm.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pm_thread.h"
#include "tests/support/bell_counter.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;

namespace {

// Fields built by make() share this id, so a test with two fields has to tell them apart by the
// window handle in mp2.
constexpr USHORT kFieldId = 201;

// Builds mp1 of WM_CHAR: the key flags in the low word and, in the high word, a repeat count of 1
// with scan code 0.
MPARAM charFlags(USHORT flags)
{
    return MPFROM2SHORT(flags, 1);
}

class EntryField : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the watchdog is in place before
    // the PM thread starts and stays until the thread and the recorder are gone.
    Watchdog watchdog{30s, "entry field test"};
    MessageRecorder recorder;
    PmThread thread;
    HWND owner = 0;  // parent and owner of the fields; records what they tell it

    void SetUp() override
    {
        // The class has to be registered on this thread's anchor block before recorder.create()
        // can make a window of it.
        MessageRecorder::registerClass(thread.hab());
        // The tests compare whole message lists, so anything besides notifications and forwarded
        // keys would make them fail.
        recorder.only({WM_CONTROL, WM_CHAR});
        owner = recorder.create(1, HWND_DESKTOP);
        WinShowWindow(owner, TRUE);
    }

    // The defaults suit tests that don't care about layout. Tests that measure width or want no
    // margin pass their own style.
    HWND make(ULONG style = ES_AUTOSCROLL | ES_MARGIN, PCSZ text = "", LONG cx = 200)
    {
        return WinCreateWindow(owner, WC_ENTRYFIELD, text, style | WS_VISIBLE, 0, 0, cx, 14, owner,
                               HWND_BOTTOM, kFieldId, nullptr, nullptr);
    }

    // Returns a copy, so the local buffer may go. Text beyond 511 characters would be cut; the
    // longest string these tests use has 40.
    static std::string text(HWND field)
    {
        char buffer[512];
        WinQueryWindowText(field, sizeof buffer, buffer);
        return buffer;
    }

    // Sends one WM_CHAR per character with virtual key 0, so the field sees plain characters. The
    // messages are sent, not posted, so the text is up to date when this returns.
    static void type(HWND field, const std::string& characters, USHORT flags = 0)
    {
        for (char ch : characters)
            WinSendMsg(field, WM_CHAR, charFlags(KC_CHAR | flags),
                       MPFROM2SHORT(static_cast<unsigned char>(ch), 0));
    }

    // Presses a key that carries no character. The answer is TRUE when the field used the key.
    static MRESULT key(HWND field, USHORT virtualKey, USHORT flags = 0)
    {
        return WinSendMsg(field, WM_CHAR, charFlags(KC_VIRTUALKEY | flags), MPFROM2SHORT(0, virtualKey));
    }

    static std::pair<USHORT, USHORT> selection(HWND field)
    {
        // Both ends come back in one result: the start in the low word, the end in the high word.
        // An empty selection has both equal to the cursor position.
        MRESULT sel = WinSendMsg(field, EM_QUERYSEL, 0, 0);
        return {SHORT1FROMMR(sel), static_cast<USHORT>(sel >> 16)};
    }

    // The anchor may lie after the cursor, as in a selection made backwards; 4, 1 covers the same
    // characters as 1, 4.
    static void setSel(HWND field, USHORT anchor, USHORT cursor)
    {
        WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(anchor, cursor), 0);
    }
};

}  // namespace

TEST_F(EntryField, TheTextLimitHoldsForTypingSettingAndPasting)
{
    struct Case {
        const char* name;
        int limit;            // -1: the default
        const char* initial;  // set with WinSetWindowText
        USHORT anchor, cursor;
        // A plain function pointer, so the lambdas in the table can't capture and get the field as
        // their argument.
        void (*act)(HWND);
        std::string expected;
        int bells;  // a character the user typed or pasted that did not go in rings it
    };
    // Bells count refused characters when typing: 40 typed against 32 leaves 8, against 31 leaves
    // 9. In "aXYde", X replaces the selected "bc" and leaves 4 characters, Y fills the field to 5,
    // and Z is refused with one bell. A paste rings once however much is cut: "abcd" with limit 8
    // has room for 4, so "1234" goes in and "56" is lost for a single bell. Dropping the tab and
    // the second line of a paste rings nothing, and neither does cutting text the program sets.
    const Case cases[] = {
        {"typing stops at the default 32", -1, "", 0, 0, [](HWND f) { type(f, std::string(40, 'x')); },
         std::string(32, 'x'), 8},
        {"typing stops at 31", 31, "", 0, 0, [](HWND f) { type(f, std::string(40, 'n')); },
         std::string(31, 'n'), 9},
        {"setting cuts to the limit", 15, "", 0, 0,
         [](HWND f) { WinSetWindowText(f, "0123456789abcdefghij"); }, "0123456789abcde", 0},
        {"setting cuts to the default", -1, "", 0, 0,
         [](HWND f) { WinSetWindowText(f, std::string(40, 'y').c_str()); }, std::string(32, 'y'), 0},
        {"a lower limit cuts the text", -1, "abcdefgh", 0, 0,
         [](HWND f) { WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(5), 0); }, "abcde", 0},
        {"a full field takes characters for its selection", 5, "abcde", 1, 3, [](HWND f) { type(f, "XYZ"); },
         "aXYde", 1},
        {"a full field refuses an insertion", 5, "abcde", 2, 2, [](HWND f) { type(f, "Z"); }, "abcde", 1},
        {"a paste is cut to the room left", 8, "abcd", 2, 2,
         [](HWND f) {
             // The text waits with the field until PMM_USERPASTE is handled. Sending that message
             // here applies the paste at once, without pumping the queue.
             pm::postEntryFieldPaste(f, "123456");
             WinSendMsg(f, PMM_USERPASTE, 0, 0);
         },
         "ab1234cd", 1},
        {"a paste replaces the selection with its first line", 32, "abcd", 1, 3,
         [](HWND f) {
             // The tab is left out and the text ends at the line break, so "xy" takes the place of
             // the selected "bc".
             pm::postEntryFieldPaste(f, "x\ty\r\nsecond line");
             WinSendMsg(f, PMM_USERPASTE, 0, 0);
         },
         "axyd", 0},
        {"a zero limit takes nothing", 0, "", 0, 0, [](HWND f) { type(f, "q"); }, "", 1},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh field, so no limit, text or selection carries over from the case
        // before.
        HWND field = make();
        // The limit goes in before the text and the selection, so the initial text already meets
        // it. A limit of -1 sends nothing and leaves the field's default in force, while 0 is a
        // real limit and is sent.
        if (c.limit >= 0)
            WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(static_cast<USHORT>(c.limit)), 0);
        WinSetWindowText(field, c.initial);
        // The positions refer to the initial text, so the selection can only be set once that text
        // is there.
        setSel(field, c.anchor, c.cursor);
        // Created after the setup, so that only bells rung by the action count towards the case.
        BellCounter bells;
        c.act(field);
        EXPECT_EQ(text(field), c.expected) << c.name;
        EXPECT_EQ(BellCounter::count(), c.bells) << c.name;
        WinDestroyWindow(field);
    }
}

TEST_F(EntryField, EditingKeysMoveTheCursorAndChangeTheText)
{
    // A step may carry a key and a character together, as the keyboard does for Backspace and
    // Space. A zero in either means the message doesn't have that part.
    struct Step {
        USHORT key;    // VK_*, or 0 for the character
        USHORT flags;  // KC_SHIFT
        char ch;
    };
    struct Case {
        const char* name;
        USHORT anchor, cursor;  // before, in "abcdef"
        std::vector<Step> steps;
        std::string text;
        USHORT selStart, selEnd;
    };
    // "home and end" types '<' at 0, which makes the text 7 long, then '>' after it, so the cursor
    // ends at 8. Shift+Home from 3 keeps the anchor at 3 and moves the cursor to 0, so Z replaces
    // "abc" and leaves the cursor at 1. Pairs such as 4, 1 check that a backward selection is
    // deleted or collapsed by its position in the text, not by which end is the anchor.
    const Case cases[] = {
        {"a character inserts at the cursor", 2, 2, {{0, 0, 'X'}}, "abXcdef", 3, 3},
        {"a character replaces the selection", 1, 4, {{0, 0, 'X'}}, "aXef", 2, 2},
        {"space is a character", 3, 3, {{VK_SPACE, 0, ' '}}, "abc def", 4, 4},
        {"backspace takes the character before", 2, 2, {{VK_BACKSPACE, 0, '\b'}}, "acdef", 1, 1},
        {"backspace at the start does nothing", 0, 0, {{VK_BACKSPACE, 0, '\b'}}, "abcdef", 0, 0},
        {"delete takes the character after", 2, 2, {{VK_DELETE, 0, 0}}, "abdef", 2, 2},
        {"delete at the end does nothing", 6, 6, {{VK_DELETE, 0, 0}}, "abcdef", 6, 6},
        {"backspace takes the selection", 4, 1, {{VK_BACKSPACE, 0, '\b'}}, "aef", 1, 1},
        {"delete takes the selection", 1, 4, {{VK_DELETE, 0, 0}}, "aef", 1, 1},
        {"left and right move", 3, 3, {{VK_LEFT, 0, 0}, {VK_LEFT, 0, 0}, {VK_RIGHT, 0, 0}}, "abcdef", 2, 2},
        {"left stops at the start", 0, 0, {{VK_LEFT, 0, 0}}, "abcdef", 0, 0},
        {"right stops at the end", 6, 6, {{VK_RIGHT, 0, 0}}, "abcdef", 6, 6},
        {"home and end", 3, 3, {{VK_HOME, 0, 0}, {0, 0, '<'}, {VK_END, 0, 0}, {0, 0, '>'}}, "<abcdef>", 8, 8},
        {"left collapses a selection to its start", 1, 4, {{VK_LEFT, 0, 0}}, "abcdef", 1, 1},
        {"right collapses a selection to its end", 4, 1, {{VK_RIGHT, 0, 0}}, "abcdef", 4, 4},
        {"shift extends the selection",
         2,
         2,
         {{VK_RIGHT, KC_SHIFT, 0}, {VK_RIGHT, KC_SHIFT, 0}},
         "abcdef",
         2,
         4},
        {"shift+home selects back to the start", 3, 3, {{VK_HOME, KC_SHIFT, 0}, {0, 0, 'Z'}}, "Zdef", 1, 1},
        {"a code page 437 letter is typed", 6, 6, {{0, 0, '\x81'}}, "abcdef\x81", 7, 7},
    };
    for (const Case& c : cases) {
        // There is no margin here, and autoscroll keeps the field's width from limiting what is
        // typed.
        HWND field = make(ES_AUTOSCROLL, "abcdef");
        setSel(field, c.anchor, c.cursor);
        for (const Step& s : c.steps) {
            // The flags follow from which parts are present: Backspace gets both KC_VIRTUALKEY and
            // KC_CHAR, Delete only KC_VIRTUALKEY, and 'X' only KC_CHAR.
            USHORT flags = s.flags | (s.key ? KC_VIRTUALKEY : 0) | (s.ch ? KC_CHAR : 0);
            // Without the cast, '\x81' would be sign-extended to 0xFF81 where char is signed, and
            // the field would get a different character code.
            MRESULT used = WinSendMsg(field, WM_CHAR, charFlags(flags),
                                      MPFROM2SHORT(static_cast<unsigned char>(s.ch), s.key));
            // TRUE is expected even when the key changes nothing, such as Left at the start.
            // Otherwise the key would go on to the owner.
            EXPECT_EQ(used, TRUE) << c.name << ": the field keeps its editing keys";
        }
        EXPECT_EQ(text(field), c.text) << c.name;
        EXPECT_EQ(selection(field), (std::pair<USHORT, USHORT>{c.selStart, c.selEnd})) << c.name;
        WinDestroyWindow(field);
    }
    // The recorder was not cleared between cases, so this covers all of them. The list isn't
    // empty, since text changes send WM_CONTROL, and therefore only the message number is checked.
    for (const RecordedMessage& m : recorder.messages())
        EXPECT_NE(m.msg, WM_CHAR) << "an editing key reached the owner: " << m;
}

TEST_F(EntryField, KeysItDoesNotEditGoToTheOwner)
{
    // One field serves all the cases, because none of these keys may change its text.
    HWND field = make(ES_AUTOSCROLL, "text");
    struct Case {
        const char* name;
        USHORT flags;
        USHORT ch;
        USHORT key;
    };
    // Tab, Enter and Escape come with a character as well as a key, and that character must not
    // end up in the text. The Alt and Ctrl rows hold ordinary letters that only the modifier flag
    // keeps from being typed.
    const Case cases[] = {
        {"tab", KC_VIRTUALKEY | KC_CHAR, '\t', VK_TAB},
        {"back tab", KC_VIRTUALKEY | KC_SHIFT, 0, VK_BACKTAB},
        {"enter", KC_VIRTUALKEY | KC_CHAR, '\r', VK_NEWLINE},
        {"escape", KC_VIRTUALKEY | KC_CHAR, 0x1B, VK_ESC},
        {"up", KC_VIRTUALKEY, 0, VK_UP},
        {"down", KC_VIRTUALKEY, 0, VK_DOWN},
        {"a mnemonic", KC_CHAR | KC_ALT, 'o', 0},
        {"a control chord", KC_CHAR | KC_CTRL, 'v', 0},
        {"a function key", KC_VIRTUALKEY, 0, VK_F1},
    };
    for (const Case& c : cases) {
        recorder.clear();
        WinSendMsg(field, WM_CHAR, charFlags(c.flags), MPFROM2SHORT(c.ch, c.key));
        // The owner must get the key exactly once and with both parameters unchanged, so that it
        // can act on it as if the key had been sent there first.
        const std::vector<RecordedMessage> expected = {
            {owner, WM_CHAR, charFlags(c.flags), MPFROM2SHORT(c.ch, c.key)}};
        EXPECT_EQ(recorder.messages(), expected) << c.name;
        EXPECT_EQ(text(field), "text") << c.name;
    }
}

TEST_F(EntryField, TheOwnerHearsOfFocusAndOfEveryNewText)
{
    HWND field = make();
    HWND other = make();
    // WM_CONTROL carries the id and the notification code in mp1; here mp2 holds the field's
    // handle, which is what separates the two fields.
    auto told = [&](HWND from, USHORT code) {
        return RecordedMessage{owner, WM_CONTROL, MPFROM2SHORT(kFieldId, code), MPFROMHWND(from)};
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<RecordedMessage> expected;
    };
    // The steps build on each other. Typing leaves "ab" with the cursor at 2, Left moves it to 1,
    // and Backspace removes the 'a', so the text is "b" with the cursor at 0. That is why the next
    // Backspace has nothing to take and why setting "b" is no change. One EN_CHANGE comes per
    // character typed, none for a move, a selection or a refused character.
    const std::vector<Step> steps = {
        {"focus in", [&] { WinSetFocus(HWND_DESKTOP, field); }, {told(field, EN_SETFOCUS)}},
        {"typing", [&] { type(field, "ab"); }, {told(field, EN_CHANGE), told(field, EN_CHANGE)}},
        {"moving", [&] { key(field, VK_LEFT); }, {}},
        {"backspace", [&] { key(field, VK_BACKSPACE); }, {told(field, EN_CHANGE)}},
        {"backspace at the start", [&] { key(field, VK_BACKSPACE); }, {}},
        {"the same text set", [&] { WinSetWindowText(field, "b"); }, {}},
        {"another text set", [&] { WinSetWindowText(field, "new"); }, {told(field, EN_CHANGE)}},
        {"a selection set", [&] { setSel(field, 0, 2); }, {}},
        {"a refused character",
         [&] {
             // The limit equals the length of "new", so setting it cuts nothing and tells the
             // owner nothing. The field is then full and refuses the 'x'.
             WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(3), 0);
             setSel(field, 3, 3);
             type(field, "x");
         },
         {}},
        {"a limit that cuts",
         [&] { WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(2), 0); },
         {told(field, EN_CHANGE)}},
        {"focus moves on",
         [&] { WinSetFocus(HWND_DESKTOP, other); },
         {told(field, EN_KILLFOCUS), told(other, EN_SETFOCUS)}},
    };
    for (const Step& step : steps) {
        // Clearing before each step drops what earlier steps sent, so an empty expected list
        // really means silence.
        recorder.clear();
        step.act();
        // The order counts too: the old field's EN_KILLFOCUS has to come before the new one's
        // EN_SETFOCUS.
        EXPECT_EQ(recorder.messages(), step.expected) << step.name;
    }
}

TEST_F(EntryField, TheOwnerReadsTheNewTextWhenTold)
{
    // A window procedure is a plain function pointer and its lambda can't capture, so the list it
    // fills must be static.
    static std::vector<std::string> seen;
    // Being static, the list outlives the test and would still hold the old texts if the test were
    // repeated in one process.
    seen.clear();
    static const PFNWP recorderProc = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        // Reading the text inside the notification proves that the field stores its new text
        // before it tells the owner. A check after the call returned could not show that order.
        if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == EN_CHANGE)
            seen.push_back(text(HWNDFROMMP(mp2)));
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
    WinRegisterClass(thread.hab(), "EntryFieldOwner", recorderProc, 0, 0);
    HWND listener = WinCreateWindow(HWND_DESKTOP, "EntryFieldOwner", "", WS_VISIBLE, 0, 0, 100, 100, 0,
                                    HWND_TOP, 2, nullptr, nullptr);
    // The listener is the field's owner as well as its parent, and so it gets the notifications.
    HWND field = WinCreateWindow(listener, WC_ENTRYFIELD, "", ES_AUTOSCROLL | WS_VISIBLE, 0, 0, 100, 14,
                                 listener, HWND_TOP, kFieldId, nullptr, nullptr);
    type(field, "ok");
    key(field, VK_HOME);
    key(field, VK_DELETE);
    // Home moves the cursor without a notification, so there are three entries: one per character
    // typed and one for the Delete that takes the 'o'.
    EXPECT_EQ(seen, (std::vector<std::string>{"o", "ok", "k"}));
    // Destroys the field along with it, as a child of the listener.
    WinDestroyWindow(listener);
}

TEST_F(EntryField, ChangedIsReportedOnceAfterEachChange)
{
    // The query returns the changed flag and resets it, so each call below also sets up the next
    // one and their order matters.
    HWND field = make();
    EXPECT_EQ(WinSendMsg(field, EM_QUERYCHANGED, 0, 0), FALSE);
    type(field, "a");
    EXPECT_EQ(WinSendMsg(field, EM_QUERYCHANGED, 0, 0), TRUE);
    EXPECT_EQ(WinSendMsg(field, EM_QUERYCHANGED, 0, 0), FALSE) << "asking clears it";
    key(field, VK_LEFT);
    EXPECT_EQ(WinSendMsg(field, EM_QUERYCHANGED, 0, 0), FALSE) << "moving changes nothing";
    // Text set by the program raises the flag just as typing does.
    WinSetWindowText(field, "b");
    EXPECT_EQ(WinSendMsg(field, EM_QUERYCHANGED, 0, 0), TRUE);
}

TEST_F(EntryField, ReadOnlyAndDisabledFieldsKeepTheirText)
{
    HWND readOnly = make(ES_AUTOSCROLL | ES_READONLY, "fixed");
    // The cursor goes to the end so that Backspace would have a character to take if the field
    // allowed it.
    setSel(readOnly, 5, 5);
    type(readOnly, "x");
    key(readOnly, VK_BACKSPACE);
    pm::postEntryFieldPaste(readOnly, "pasted");
    // The paste is only handled when its message is pumped; without this the next check would pass
    // with the paste still waiting.
    thread.pumpPending();
    EXPECT_EQ(text(readOnly), "fixed");
    key(readOnly, VK_HOME);
    EXPECT_EQ(selection(readOnly), (std::pair<USHORT, USHORT>{0, 0})) << "the cursor still moves";
    // ES_READONLY holds back the user's edits only; the program can still replace the text.
    WinSetWindowText(readOnly, "set by the program");
    EXPECT_EQ(text(readOnly), "set by the program");

    HWND disabled = make(ES_AUTOSCROLL | WS_DISABLED, "off");
    // The program can place the selection in a disabled field. The position 3, 3 is what the
    // user's attempt below must leave alone.
    setSel(disabled, 3, 3);
    type(disabled, "x");
    WinSendMsg(disabled, PMM_USERSETSEL, MPFROM2SHORT(0, 1), 0);
    pm::postEntryFieldPaste(disabled, "pasted");
    thread.pumpPending();
    EXPECT_EQ(text(disabled), "off");
    EXPECT_EQ(selection(disabled), (std::pair<USHORT, USHORT>{3, 3}));
}

TEST_F(EntryField, WithoutAutoscrollTheTextMustFitTheField)
{
    // The null back end measures every character as wide as the default font's average.
    const LONG charWidth = PmDialogUnitsToPixelsX(4);
    // Exactly ten characters wide, with no ES_MARGIN to take up room. Of the 14 typed, the last
    // four don't fit and are refused. The default limit of 32 isn't reached, so only the width can
    // stop the typing.
    HWND fixed = make(0, "", 10 * charWidth);
    HWND scrolling = make(ES_AUTOSCROLL, "", 10 * charWidth);
    type(fixed, "abcdefghijklmn");
    type(scrolling, "abcdefghijklmn");
    EXPECT_EQ(text(fixed), "abcdefghij");
    EXPECT_EQ(text(scrolling), "abcdefghijklmn");
}

TEST_F(EntryField, FocusSelectsTheTextAndTheUserPlacesTheCursor)
{
    HWND field = make(ES_AUTOSCROLL, "harbour");
    WinSetFocus(HWND_DESKTOP, field);
    // Getting the focus selects all seven characters, so typing now would replace the whole text.
    EXPECT_EQ(selection(field), (std::pair<USHORT, USHORT>{0, 7}));
    // Placing the cursor at 3 ends that selection, so the 'd' is inserted after "har" instead of
    // replacing "harbour".
    WinPostMsg(field, PMM_USERSETSEL, MPFROM2SHORT(3, 3), 0);
    thread.pumpPending();
    type(field, "d");
    EXPECT_EQ(text(field), "hardbour");
    // A drag beyond the end stays within the text.
    WinSendMsg(field, PMM_USERSETSEL, MPFROM2SHORT(5, 90), 0);
    // The text is 8 long by now, so the end at 90 is brought back to 8.
    EXPECT_EQ(selection(field), (std::pair<USHORT, USHORT>{5, 8}));
    // Pastes wait in order until their messages are handled.
    setSel(field, 8, 8);
    pm::postEntryFieldPaste(field, "1");
    pm::postEntryFieldPaste(field, "23");
    // Nothing has gone in yet, since both pastes still wait for their messages. Once pumped, "1"
    // goes in at 8 and moves the cursor to 9, where "23" follows.
    EXPECT_EQ(text(field), "hardbour");
    thread.pumpPending();
    EXPECT_EQ(text(field), "hardbour123");
}

TEST_F(EntryField, QueriesAreBoundedByTheBuffer)
{
    HWND field = make(ES_AUTOSCROLL, "Monkey Island");
    char small[7];
    // The buffer size includes the terminating zero, so 7 bytes hold 6 characters, and the result
    // counts only the characters copied.
    EXPECT_EQ(WinQueryDlgItemText(owner, kFieldId, sizeof small, small), 6u);
    EXPECT_STREQ(small, "Monkey");
    // The length is that of the whole text, whatever a buffer could hold.
    EXPECT_EQ(WinQueryWindowTextLength(field), 13);
}
