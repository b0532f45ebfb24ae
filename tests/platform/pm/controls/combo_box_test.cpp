// Drop-down combo boxes: the field shows the selected item and nothing
// else, the list fills in order, and the owner hears of a new choice.
// The list itself is shared with list boxes (list_box_test.cpp).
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

// Drives a real drop-down combo box on a PM thread and checks three things after each act: the
// text in its field, the index its list reports as selected, and the WM_CONTROL messages its owner
// receives. The fixture makes a recording owner window, then the combo box as its child. Both
// tests fill the list through append() before acting, and each act starts from the selection the
// one before it left.
constexpr USHORT kComboId = 209;

class ComboBox : public ::testing::Test {
protected:
    // Declared first and so destroyed last: it still stands while the thread and the recorder are
    // torn down.
    Watchdog watchdog{30s, "combo box test"};
    MessageRecorder recorder;
    PmThread thread;
    HWND owner = 0;
    HWND combo = 0;

    void SetUp() override
    {
        // The window class must be registered before recorder.create() can make the owner, and the
        // owner must exist before the combo box names it as parent.
        MessageRecorder::registerClass(thread.hab());
        recorder.only({WM_CONTROL});
        owner = recorder.create(1, HWND_DESKTOP);
        combo = WinCreateWindow(owner, WC_COMBOBOX, "ignored",
                                CBS_DROPDOWNLIST | CBS_COMPATIBLE | WS_TABSTOP | WS_VISIBLE, 8, 40, 84, 43,
                                owner, HWND_BOTTOM, kComboId, nullptr, nullptr);
    }

    // Reads the text back through the window itself; 64 bytes are ample for the short names used
    // here, and longer text would arrive cut.
    std::string field() const
    {
        char buffer[64];
        WinQueryWindowText(combo, sizeof buffer, buffer);
        return buffer;
    }

    SHORT append(const char* text)
    {
        return static_cast<SHORT>(SHORT1FROMMR(
            WinSendMsg(combo, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(text))));
    }

    // The reply carries 16 bits, so the cast back to SHORT is what lets LIT_NONE compare as a
    // negative number.
    SHORT selection() const
    {
        return static_cast<SHORT>(SHORT1FROMMR(
            WinSendMsg(combo, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0)));
    }
};

}  // namespace

TEST_F(ComboBox, TheFieldShowsTheSelectedItemOnly)
{
    ASSERT_NE(combo, 0u);
    EXPECT_EQ(field(), "") << "nothing is selected at first";
    // Slot order from slot 0, each appended: indices equal slots.
    const char* const names[] = {"Unknown", "Adventure", "Arcade", "Utility"};
    for (SHORT slot = 0; slot < 4; ++slot)
        EXPECT_EQ(append(names[slot]), slot);
    EXPECT_EQ(WinSendMsg(combo, LM_QUERYITEMCOUNT, 0, 0), 4u);
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string shown;
        SHORT selected;
    };
    // The steps run on from each other. Deleting index 1 leaves "Unknown" at 0 and nothing
    // selected, which is why index 0 is valid in the step after it.
    const std::vector<Step> steps = {
        {"selected by the program",
         [&] { WinSendMsg(combo, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE)); }, "Arcade", 2},
        {"the program cannot write in it", [&] { EXPECT_FALSE(WinSetWindowText(combo, "Typed")); }, "Arcade",
         2},
        {"the selected item renamed",
         [&] { WinSendMsg(combo, LM_SETITEMTEXT, MPFROMSHORT(2), MPFROMP("Shoot")); }, "Shoot", 2},
        {"the cursor keys",
         [&] { WinSendMsg(combo, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, VK_DOWN)); },
         "Utility", 3},
        {"chosen from the list",
         [&] {
             // Posted, so nothing has happened until the pump dispatches it.
             WinPostMsg(combo, PMM_USERITEM, MPFROMSHORT(1), 0);
             thread.pumpPending();
         },
         "Adventure", 1},
        {"the selected item deleted", [&] { WinSendMsg(combo, LM_DELETEITEM, MPFROMSHORT(1), 0); }, "",
         LIT_NONE},
        {"selected again", [&] { WinSendMsg(combo, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE)); },
         "Unknown", 0},
        {"all deleted", [&] { WinSendMsg(combo, LM_DELETEALL, 0, 0); }, "", LIT_NONE},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(field(), step.shown) << step.name;
        EXPECT_EQ(selection(), step.selected) << step.name;
    }
}

TEST_F(ComboBox, EachNewChoiceIsToldAsASelectionOfTheList)
{
    for (const char* name : {"Unknown", "3.5\" DD", "5.25\" DD"})
        append(name);
    WinSendMsg(combo, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    WinSendMsg(combo, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, VK_UP));  // already the first
    WinSendMsg(combo, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, VK_DOWN));
    WinSendMsg(combo, PMM_USERITEM, MPFROMSHORT(1), 0);  // the one already chosen
    WinSendMsg(combo, PMM_USERITEM, MPFROMSHORT(2), 0);
    // Five acts give three messages: selecting 0, Down to 1 and the user's 2. Up on the first item
    // and choosing item 1 again change nothing and stay silent.
    const RecordedMessage selected{owner, WM_CONTROL, MPFROM2SHORT(kComboId, CBN_LBSELECT),
                                   MPFROMHWND(combo)};
    EXPECT_EQ(recorder.messages(), (std::vector<RecordedMessage>{selected, selected, selected}));
}
