// Value sets: a grid of rows by columns from the creation data, items set and
// read by row and column, one selected item moved by the program, the cursor
// keys and the pointer, and what the owner hears.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/pm/pm.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;

namespace {

// Works a value set of two rows and eight columns through messages and checks the selected item,
// the item contents and the exact messages its owner gets. The fixture fills each cell with a
// number worked out from its position, so a later query shows whether the right cell was reached.
// The program's side uses VM_ messages, the keyboard goes through key(), and pointer clicks are
// sent as PMM_USERITEM. The selection test runs its steps on a single grid, so their order
// matters.
constexpr USHORT kGridId = 801;
// The structure's own size comes first, then the rows and the columns.
constexpr VSCDATA kTwoByEight = {sizeof(VSCDATA), 2, 8};

MPARAM cell(USHORT row, USHORT column)
{
    return MPFROM2SHORT(row, column);
}

class ValueSet : public ::testing::Test {
protected:
    Watchdog watchdog{30s, "value set test"};
    MessageRecorder recorder;
    PmThread thread;
    HWND owner = 0;
    HWND grid = 0;

    void SetUp() override
    {
        MessageRecorder::registerClass(thread.hab());
        recorder.only({WM_CONTROL, WM_CHAR});
        owner = recorder.create(1, HWND_DESKTOP);
        WinShowWindow(owner, TRUE);
        grid = make();
        ASSERT_NE(grid, 0u);
        // Numbers the cells from 0 along the rows: row 1, column 1 holds 0, row 2, column 1 holds
        // 8, and row 2, column 8 holds 15.
        for (USHORT row = 1; row <= 2; ++row)
            for (USHORT column = 1; column <= 8; ++column)
                WinSendMsg(grid, VM_SETITEM, cell(row, column), MPFROMLONG((row - 1) * 8u + column - 1));
        // Drops whatever the setup caused, so that a test sees just its own messages.
        recorder.clear();
    }

    HWND make(ULONG style = 0)
    {
        return WinCreateWindow(owner, WC_VALUESET, "",
                               VS_COLORINDEX | VS_BORDER | WS_TABSTOP | WS_VISIBLE | style, 0, 0, 400, 80,
                               owner, HWND_BOTTOM, kGridId, &kTwoByEight, nullptr);
    }

    // The answer has the row in its low half and the column in its high half; 0, 0 means that
    // nothing is selected.
    std::pair<USHORT, USHORT> selected() const
    {
        MRESULT r = WinSendMsg(grid, VM_QUERYSELECTEDITEM, 0, 0);
        return {SHORT1FROMMR(r), static_cast<USHORT>(r >> 16)};
    }

    MRESULT key(USHORT virtualKey) const
    {
        return WinSendMsg(grid, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, virtualKey));
    }

    // The second parameter names the item by row and column, so the id in the first is what
    // identifies the control.
    RecordedMessage told(USHORT code, USHORT row, USHORT column) const
    {
        return {owner, WM_CONTROL, MPFROM2SHORT(kGridId, code), cell(row, column)};
    }
};

}  // namespace

TEST_F(ValueSet, ItemsAreNamedByRowAndColumnWithinTheGrid)
{
    // Row 1, column 3 is 0 * 8 + 3 - 1 = 2. The refused cells below lie just outside the grid on
    // three sides.
    EXPECT_EQ(WinSendMsg(grid, VM_QUERYITEM, cell(1, 3), 0), 2u);
    EXPECT_EQ(WinSendMsg(grid, VM_QUERYITEM, cell(2, 8), 0), 15u);
    EXPECT_EQ(WinSendMsg(grid, VM_SETITEM, cell(3, 1), MPFROMLONG(7)), FALSE) << "no third row";
    EXPECT_EQ(WinSendMsg(grid, VM_SETITEM, cell(1, 9), MPFROMLONG(7)), FALSE) << "no ninth column";
    EXPECT_EQ(WinSendMsg(grid, VM_SETITEM, cell(0, 1), MPFROMLONG(7)), FALSE) << "rows count from 1";
    EXPECT_EQ(selected(), (std::pair<USHORT, USHORT>{0, 0})) << "a value set starts with no item selected";

    // Without creation data it is one item.
    HWND single = WinCreateWindow(owner, WC_VALUESET, "", WS_VISIBLE, 0, 0, 10, 10, owner, HWND_BOTTOM, 2,
                                  nullptr, nullptr);
    EXPECT_EQ(WinSendMsg(single, VM_SETITEM, cell(1, 1), MPFROMLONG(4)), TRUE);
    EXPECT_EQ(WinSendMsg(single, VM_SETITEM, cell(1, 2), MPFROMLONG(4)), FALSE);
}

TEST_F(ValueSet, TheSelectionMovesAndTheOwnerHearsOfEachNewOne)
{
    struct Step {
        const char* name;
        std::function<void()> act;
        std::pair<USHORT, USHORT> selected;
        std::vector<RecordedMessage> expected;
    };
    // Each step starts from the selection the one before it left. VN_SELECT needs a new item, so
    // selecting the same one again or pressing against an edge tells nothing. The double click
    // lands on the item the click has already selected and therefore gives VN_ENTER alone. Enter
    // reaches the owner as a key in any case, with VN_ENTER ahead of it only if an item is
    // selected.
    const std::vector<Step> steps = {
        {"an item that is not there, with none selected",
         [&] { EXPECT_EQ(WinSendMsg(grid, VM_SELECTITEM, cell(1, 0), 0), FALSE); },
         {0, 0},
         {}},
        {"Enter with none selected tells nothing",
         [&] { key(VK_ENTER); },
         {0, 0},
         {{owner, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, VK_ENTER)}}},
        {"the first cursor key selects the first item",
         [&] { EXPECT_EQ(key(VK_DOWN), TRUE); },
         {1, 1},
         {told(VN_SELECT, 1, 1)}},
        {"the program selects index 2",
         [&] { EXPECT_EQ(WinSendMsg(grid, VM_SELECTITEM, cell(1, 3), 0), TRUE); },
         {1, 3},
         {told(VN_SELECT, 1, 3)}},
        {"the same again", [&] { WinSendMsg(grid, VM_SELECTITEM, cell(1, 3), 0); }, {1, 3}, {}},
        {"an item that is not there",
         [&] { EXPECT_EQ(WinSendMsg(grid, VM_SELECTITEM, cell(3, 1), 0), FALSE); },
         {1, 3},
         {}},
        {"down", [&] { EXPECT_EQ(key(VK_DOWN), TRUE); }, {2, 3}, {told(VN_SELECT, 2, 3)}},
        {"down at the bottom", [&] { EXPECT_EQ(key(VK_DOWN), TRUE); }, {2, 3}, {}},
        {"left twice, then once more at the edge",
         [&] {
             // From column 3 the presses reach 2 and 1; the third stays there and does not wrap to
             // the end of the row above.
             key(VK_LEFT);
             key(VK_LEFT);
             key(VK_LEFT);
         },
         {2, 1},
         {told(VN_SELECT, 2, 2), told(VN_SELECT, 2, 1)}},
        {"up and right",
         [&] {
             key(VK_UP);
             key(VK_RIGHT);
         },
         {1, 2},
         {told(VN_SELECT, 1, 1), told(VN_SELECT, 1, 2)}},
        {"a click", [&] { WinSendMsg(grid, PMM_USERITEM, cell(2, 8), 0); }, {2, 8}, {told(VN_SELECT, 2, 8)}},
        {"a double click",
         [&] { WinSendMsg(grid, PMM_USERITEM, cell(2, 8), MPFROMSHORT(1)); },
         {2, 8},
         {told(VN_ENTER, 2, 8)}},
        {"Enter is told and goes on to the owner",
         [&] { key(VK_NEWLINE); },
         {2, 8},
         {told(VN_ENTER, 2, 8),
          {owner, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, VK_NEWLINE)}}},
        {"Tab is the owner's",
         [&] { key(VK_TAB); },
         {2, 8},
         {{owner, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, VK_TAB)}}},
    };
    for (const Step& step : steps) {
        recorder.clear();
        step.act();
        EXPECT_EQ(selected(), step.selected) << step.name;
        EXPECT_EQ(recorder.messages(), step.expected) << step.name;
        const USHORT row = step.selected.first, column = step.selected.second;
        // With nothing selected there is no cell to query, as rows count from 1.
        if (row == 0)
            continue;
        // Moving the selection must leave the contents alone: row 2, column 3 still holds 1 * 8 +
        // 3 - 1 = 10.
        EXPECT_EQ(WinSendMsg(grid, VM_QUERYITEM, cell(row, column), 0), (row - 1) * 8u + column - 1u)
            << step.name;
    }
}

TEST_F(ValueSet, ADisabledValueSetIgnoresTheUser)
{
    WinEnableWindow(grid, FALSE);
    key(VK_RIGHT);
    // The cell lies within the grid, so it is the disabled state that stops the click and not the
    // range check.
    WinSendMsg(grid, PMM_USERITEM, cell(2, 2), 0);
    EXPECT_EQ(selected(), (std::pair<USHORT, USHORT>{0, 0}));
    EXPECT_EQ(recorder.messages(),
              (std::vector<RecordedMessage>{
                  {owner, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, VK_RIGHT)}}))
        << "the key goes on unused, nothing is selected";
    WinSendMsg(grid, VM_SELECTITEM, cell(2, 2), 0);
    EXPECT_EQ(selected(), (std::pair<USHORT, USHORT>{2, 2})) << "the program still selects";
}
