// List boxes, and the list a combo box shares with them: insertion order,
// deletion, one selection that follows its item, item texts, the keys and
// the pointer, and what the owner is told.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/pm/pm.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;

namespace {

constexpr USHORT kListId = 503;

// Describes one window class for the shared tests. They send the same LM_ messages to both
// classes, and only the creation data and the notification code differ.
struct ListClass {
    const char* name;
    PCSZ className;
    ULONG style;
    USHORT selectCode;  // what the owner hears of a new selection
};

// The order matters to the ListBox test below, which takes entry 0 as the plain list box.
const ListClass kListClasses[] = {
    {"ListBox", WC_LISTBOX, LS_NOADJUSTPOS, LN_SELECT},
    {"ComboBox", WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_COMPATIBLE, CBN_LBSELECT},
};

// List answers are signed 16-bit values in an unsigned result. Narrowing them first lets negative
// codes such as LIT_NONE and LIT_ERROR compare equal.
SHORT shortOf(MRESULT result)
{
    return static_cast<SHORT>(SHORT1FROMMR(result));
}

MPARAM charFlags(USHORT flags)
{
    return MPFROM2SHORT(flags, 1);
}

class ListTest : public ::testing::Test {
protected:
    // Built first and destroyed last, so it also covers the start and the end of the PM thread.
    Watchdog watchdog{30s, "list test"};
    MessageRecorder recorder;
    PmThread thread;
    HWND owner = 0;

    void SetUp() override
    {
        MessageRecorder::registerClass(thread.hab());
        recorder.only({WM_CONTROL, WM_CHAR});
        owner = recorder.create(1, HWND_DESKTOP);
        WinShowWindow(owner, TRUE);
    }

    // The extra style is added to that of the class, which is how a test gets a disabled list.
    HWND make(const ListClass& kind, ULONG style = 0)
    {
        return WinCreateWindow(owner, kind.className, "", kind.style | style | WS_VISIBLE | WS_TABSTOP, 10,
                               10, 150, 80, owner, HWND_BOTTOM, kListId, nullptr, nullptr);
    }

    // Returns the index the item got, or LIT_ERROR if the position was refused. The position is
    // signed because it may be a LIT_ code instead of an index.
    static SHORT insert(HWND list, SHORT where, const char* text)
    {
        return shortOf(WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(where)), MPFROMP(text)));
    }

    static void fill(HWND list, const std::vector<std::string>& texts)
    {
        for (const std::string& t : texts)
            insert(list, LIT_END, t.c_str());
    }

    // Reads the list back through its own messages, so a wrong count or order shows up as a
    // different vector. Texts longer than 63 characters would be cut.
    static std::vector<std::string> items(HWND list)
    {
        std::vector<std::string> texts;
        const SHORT count = shortOf(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0));
        for (SHORT i = 0; i < count; ++i) {
            char buffer[64];
            WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof buffer), MPFROMP(buffer));
            texts.push_back(buffer);
        }
        return texts;
    }

    // Starting from LIT_FIRST asks for the first selected item; the answer is LIT_NONE if there
    // isn't one.
    static SHORT selection(HWND list)
    {
        return shortOf(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0));
    }

    // With on set to FALSE it deselects. An index of LIT_NONE then stands for whatever item is
    // selected.
    static BOOL select(HWND list, SHORT index, BOOL on = TRUE)
    {
        return static_cast<BOOL>(WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(index)), on));
    }

    static MRESULT key(HWND list, USHORT virtualKey)
    {
        return WinSendMsg(list, WM_CHAR, charFlags(KC_VIRTUALKEY), MPFROM2SHORT(0, virtualKey));
    }

    // Builds the notification the owner should record: list id and code in mp1, list handle in
    // mp2.
    RecordedMessage told(HWND list, USHORT code) const
    {
        return {owner, WM_CONTROL, MPFROM2SHORT(kListId, code), MPFROMHWND(list)};
    }
};

// Each TEST_P on this fixture runs once per entry of kListClasses, so a change to the shared list
// is checked in both controls.
class SharedList : public ListTest, public ::testing::WithParamInterface<ListClass> {};

class ListBox : public ListTest {};

}  // namespace

TEST_P(SharedList, ItemsGoWhereTheyAreInserted)
{
    struct Step {
        SHORT where;
        const char* text;
        SHORT answer;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> items;
    };
    // An index equal to the count is accepted and appends, as 4 does with four items; one further
    // is refused, as 2 is with one item. In the sorted case "ALPHA" equals "Alpha" and goes after
    // it, at 1, which pushes "charlie" to 2, and "Bravo" then takes 2. The last name is written as
    // two literals because 'b' and 'e' are hex digits and would otherwise become part of the \x81
    // escape.
    const Case cases[] = {
        {"at the end", {{LIT_END, "Unknown", 0}, {LIT_END, "Game", 1}, {LIT_END, "Utility", 2}},
         {"Unknown", "Game", "Utility"}},
        {"at an index", {{LIT_END, "a", 0}, {LIT_END, "c", 1}, {1, "b", 1}, {0, "first", 0}, {4, "last", 4}},
         {"first", "a", "b", "c", "last"}},
        {"beyond the end is refused", {{LIT_END, "a", 0}, {2, "x", LIT_ERROR}, {-5, "y", LIT_ERROR}}, {"a"}},
        {"sorted without regard to case, equals after their like",
         {{LIT_SORTASCENDING, "delta", 0},
          {LIT_SORTASCENDING, "Alpha", 0},
          {LIT_SORTASCENDING, "charlie", 1},
          {LIT_SORTASCENDING, "ALPHA", 1},
          {LIT_SORTASCENDING, "Bravo", 2},
          {LIT_SORTASCENDING, "\x81" "ber", 5}},
         {"Alpha", "ALPHA", "Bravo", "charlie", "delta", "\x81" "ber"}},
    };
    for (const Case& c : cases) {
        HWND list = make(GetParam());
        for (const Step& s : c.steps)
            EXPECT_EQ(insert(list, s.where, s.text), s.answer) << c.name << ": " << s.text;
        EXPECT_EQ(items(list), c.items) << c.name;
        WinDestroyWindow(list);
    }
}

TEST_P(SharedList, TheSelectionFollowsItsItem)
{
    HWND list = make(GetParam());
    fill(list, {"a", "b", "c", "d"});
    // Filling a list selects nothing by itself.
    EXPECT_EQ(selection(list), LIT_NONE);
    struct Step {
        const char* name;
        std::function<void()> act;
        SHORT selected;
        std::vector<std::string> items;
    };
    // The steps share one list. "c" is selected at 2, moves to 3 when "new" goes in at 0, stays
    // there when "end" is appended, and returns to 2 when "a" is deleted. LM_DELETEITEM answers
    // with the number of items left, here 5 of 6. Deleting the selected item leaves no selection
    // rather than passing it to a neighbour, and deselecting an item that isn't selected changes
    // nothing.
    const std::vector<Step> steps = {
        {"select", [&] { EXPECT_EQ(select(list, 2), TRUE); }, 2, {"a", "b", "c", "d"}},
        {"insert before it", [&] { insert(list, 0, "new"); }, 3, {"new", "a", "b", "c", "d"}},
        {"insert after it", [&] { insert(list, LIT_END, "end"); }, 3, {"new", "a", "b", "c", "d", "end"}},
        {"delete before it", [&] { EXPECT_EQ(shortOf(WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(1), 0)), 5); },
         2, {"new", "b", "c", "d", "end"}},
        {"rename it", [&] { WinSendMsg(list, LM_SETITEMTEXT, MPFROMSHORT(2), MPFROMP("C")); }, 2,
         {"new", "b", "C", "d", "end"}},
        {"delete it", [&] { WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(2), 0); }, LIT_NONE,
         {"new", "b", "d", "end"}},
        {"select beyond the end", [&] { EXPECT_EQ(select(list, 4), FALSE); }, LIT_NONE, {"new", "b", "d", "end"}},
        {"select the last", [&] { select(list, 3); }, 3, {"new", "b", "d", "end"}},
        {"deselect another", [&] { select(list, 1, FALSE); }, 3, {"new", "b", "d", "end"}},
        {"deselect it", [&] { select(list, 3, FALSE); }, LIT_NONE, {"new", "b", "d", "end"}},
        {"select, then delete all", [&] {
             // An item is selected first, so that the check for LIT_NONE shows that deleting all
             // items clears the selection too.
             select(list, 0);
             EXPECT_EQ(WinSendMsg(list, LM_DELETEALL, 0, 0), TRUE);
         }, LIT_NONE, {}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(selection(list), step.selected) << step.name;
        EXPECT_EQ(items(list), step.items) << step.name;
    }
}

TEST_P(SharedList, QueriesNameOnlyItemsThatExist)
{
    HWND list = make(GetParam());
    fill(list, {"Unknown", "Card Game"});
    select(list, 1);
    // Given an index, the query looks for a selected item after it. Item 1 is found from 0, but
    // not from 1 itself, which is how a loop over the selection ends.
    EXPECT_EQ(shortOf(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(0), 0)), 1) << "after item 0";
    EXPECT_EQ(shortOf(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(1), 0)), LIT_NONE) << "after item 1";
    // The answers read the same as 16-bit and as 32-bit values.
    EXPECT_EQ(static_cast<LONG>(LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(1), 0))), -1);

    // Room for four characters and the terminating zero.
    char buffer[5];
    EXPECT_EQ(WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(1, sizeof buffer), MPFROMP(buffer)), 4u);
    EXPECT_STREQ(buffer, "Card") << "cut to the buffer";
    // The buffer still holds "Card" from the call before, so the empty string below proves that a
    // query for a missing item clears it.
    EXPECT_EQ(WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(7, sizeof buffer), MPFROMP(buffer)), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(shortOf(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(1), 0)), 9);
    // Index 2 is the first one past the two items, the closest value that must be refused.
    EXPECT_EQ(shortOf(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(2), 0)), LIT_ERROR);
    EXPECT_EQ(WinSendMsg(list, LM_SETITEMTEXT, MPFROMSHORT(2), MPFROMP("x")), FALSE);
    EXPECT_EQ(shortOf(WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(2), 0)), LIT_ERROR);
    // None of the refused calls may have changed the list.
    EXPECT_EQ(items(list), (std::vector<std::string>{"Unknown", "Card Game"}));
}

TEST_P(SharedList, KeysMoveTheSelectionWithinTheList)
{
    HWND list = make(GetParam());
    fill(list, {"Admiral", "Captain", "cook", "Rental"});
    struct Step {
        USHORT key;  // VK_*, 0 for a character
        char ch;
        SHORT selected;
    };
    // Each step starts from the selection the last one left. From item 0, 'c' finds "Captain" at
    // 1, 'C' goes on to "cook" at 2, and the next 'c' comes round past "Rental" to 1 again. The
    // search ignores case and starts after the selected item.
    const std::vector<Step> steps = {
        {VK_DOWN, 0, 0},  // nothing selected: the first
        {VK_DOWN, 0, 1},   {VK_END, 0, 3}, {VK_DOWN, 0, 3},  // no wrapping
        {VK_UP, 0, 2},     {VK_HOME, 0, 0}, {VK_UP, 0, 0},
        {0, 'c', 1},       {0, 'C', 2},     {0, 'c', 1},    // the next starting with it, going round
        {0, 'r', 3},
    };
    for (const Step& s : steps) {
        const USHORT flags = s.key ? KC_VIRTUALKEY : KC_CHAR;
        // TRUE is expected even where the selection can't move, such as Down on the last item.
        EXPECT_EQ(WinSendMsg(list, WM_CHAR, charFlags(flags), MPFROM2SHORT(static_cast<unsigned char>(s.ch), s.key)),
                  TRUE);
        EXPECT_EQ(selection(list), s.selected) << "key " << s.key << " char " << (s.ch ? s.ch : ' ');
    }
    // A letter no item starts with is still the list's, so it presses no
    // button by its mnemonic; the dialog's keys and Alt chords go on.
    recorder.clear();
    EXPECT_EQ(WinSendMsg(list, WM_CHAR, charFlags(KC_CHAR), MPFROM2SHORT('z', 0)), TRUE);
    key(list, VK_TAB);
    WinSendMsg(list, WM_CHAR, charFlags(KC_CHAR | KC_ALT), MPFROM2SHORT('c', 0));
    // The 'z' appears nowhere in this list: it was neither forwarded nor reported as a new
    // selection.
    EXPECT_EQ(recorder.messages(), (std::vector<RecordedMessage>{
                                       {owner, WM_CHAR, charFlags(KC_VIRTUALKEY), MPFROM2SHORT(0, VK_TAB)},
                                       {owner, WM_CHAR, charFlags(KC_CHAR | KC_ALT), MPFROM2SHORT('c', 0)},
                                   }));
    // Alt+C didn't jump to "Captain", and Tab left the selection alone as well.
    EXPECT_EQ(selection(list), 3);
    // An empty list keeps the cursor keys too.
    HWND empty = make(GetParam());
    recorder.clear();
    EXPECT_EQ(key(empty, VK_DOWN), TRUE);
    EXPECT_EQ(selection(empty), LIT_NONE);
    EXPECT_TRUE(recorder.messages().empty());
}

TEST_P(SharedList, TheOwnerHearsOfEachNewSelection)
{
    const ListClass& kind = GetParam();
    HWND list = make(kind);
    fill(list, {"a", "b", "c"});
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<RecordedMessage> expected;
    };
    // The notification follows a change of selection, whether it comes from the program, a key or
    // the pointer. End moves from 1 to 2 and Down then stays there, so the two keys give one
    // message. Inserting "z" at 0 shifts the selected item to 1, so the deletion at 1 removes the
    // selected item itself; neither is reported. Deselecting by the program is reported, but only
    // if something was selected.
    const std::vector<Step> steps = {
        {"the program selects", [&] { select(list, 0); }, {told(list, kind.selectCode)}},
        {"the same again", [&] { select(list, 0); }, {}},
        {"a key", [&] { key(list, VK_DOWN); }, {told(list, kind.selectCode)}},
        {"a key at the end", [&] { key(list, VK_END); key(list, VK_DOWN); }, {told(list, kind.selectCode)}},
        {"the pointer", [&] { WinSendMsg(list, PMM_USERITEM, MPFROMSHORT(0), 0); }, {told(list, kind.selectCode)}},
        {"the pointer on no item", [&] { WinSendMsg(list, PMM_USERITEM, MPFROMSHORT(9), 0); }, {}},
        {"an insertion before it", [&] { insert(list, 0, "z"); }, {}},
        {"deleting it", [&] { WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(1), 0); }, {}},
        {"deselecting when none is", [&] { select(list, LIT_NONE, FALSE); }, {}},
        {"selecting, deselecting",
         [&] {
             // The list is "z", "b", "c" by now, so 2 is its last item.
             select(list, 2);
             select(list, LIT_NONE, FALSE);
         },
         {told(list, kind.selectCode), told(list, kind.selectCode)}},
    };
    for (const Step& step : steps) {
        // Also drops anything recorded while the list was made and filled.
        recorder.clear();
        step.act();
        EXPECT_EQ(recorder.messages(), step.expected) << step.name;
    }
}

TEST_P(SharedList, ADisabledListIgnoresTheUserButNotTheProgram)
{
    HWND list = make(GetParam(), WS_DISABLED);
    fill(list, {"a", "b"});
    // The messages go straight to the list, so the control itself has to check that it is
    // disabled.
    key(list, VK_DOWN);
    WinSendMsg(list, PMM_USERITEM, MPFROMSHORT(1), 0);
    EXPECT_EQ(selection(list), LIT_NONE);
    select(list, 1);
    EXPECT_EQ(selection(list), 1);
}

// The entry's name becomes part of the test name, so it may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Classes, SharedList, ::testing::ValuesIn(kListClasses),
                         [](const ::testing::TestParamInfo<ListClass>& info) { return std::string(info.param.name); });

TEST_F(ListBox, EnterAndDoubleClicksTellTheOwner)
{
    HWND list = make(kListClasses[0]);
    fill(list, {"3.5\" DD", "5.25\" DD"});
    recorder.clear();
    // The 1 in mp2 marks a double click: the owner hears of the selection first and then gets
    // LN_ENTER. The shared tests pass 0 there and get the selection alone.
    WinSendMsg(list, PMM_USERITEM, MPFROMSHORT(1), MPFROMSHORT(1));
    // Enter is told to the owner and goes on to it, so a dialog still presses its default button.
    WinSendMsg(list, WM_CHAR, charFlags(KC_VIRTUALKEY | KC_CHAR), MPFROM2SHORT('\r', VK_NEWLINE));
    EXPECT_EQ(recorder.messages(), (std::vector<RecordedMessage>{
                                       told(list, LN_SELECT),
                                       told(list, LN_ENTER),
                                       told(list, LN_ENTER),
                                       {owner, WM_CHAR, charFlags(KC_VIRTUALKEY | KC_CHAR), MPFROM2SHORT('\r', VK_NEWLINE)},
                                   }));
    EXPECT_EQ(selection(list), 1);
}
