// Spin buttons: numeric limits and arrays of texts, stepped by the arrows and
// the cursor keys without ever leaving them, the value as SPBM_QUERYVALUE
// gives it, and what the owner hears.
#include <gtest/gtest.h>

#include <cstring>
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

// Drives spin button windows with messages and checks three things against each other: the value
// from SPBM_QUERYVALUE, the text the window shows and the messages its owner receives. The fixture
// creates a recorder window as the owner, and each test makes its spin buttons on it. User input
// goes through press(), which sends a key or an arrow message, while the program's own actions are
// sent as SPBM_ messages. The case tables run from top to bottom, and where the rows share one
// spin button, each row starts from the value the row before it left.
constexpr USHORT kSpinId = 208;

// Going through ULONG keeps the bits of a negative number, so -1 arrives as 0xFFFFFFFF and reads
// as -1 again when the receiver takes it as a LONG.
MPARAM fromLong(LONG value)
{
    return MPFROMLONG(static_cast<ULONG>(value));
}

// What the user does: a cursor key, or an arrow clicked (reported by the back end).
enum class Input {
    UpKey,
    DownKey,
    UpArrow,
    DownArrow
};

// Members are destroyed in reverse order, so the recorder outlives the PM thread and the watchdog
// covers the setup and teardown of both.
class SpinButton : public ::testing::Test {
protected:
    Watchdog watchdog{30s, "spin button test"};
    MessageRecorder recorder;
    PmThread thread;
    HWND owner = 0;

    void SetUp() override
    {
        // The window class has to be registered before create() makes a window of it.
        MessageRecorder::registerClass(thread.hab());
        // The tests compare whole message lists, so messages of other kinds, such as those from
        // showing the window, must be kept out of the record.
        recorder.only({WM_CONTROL, WM_CHAR});
        owner = recorder.create(1, HWND_DESKTOP);
        WinShowWindow(owner, TRUE);
    }

    // A caller's style replaces the default altogether, so a test that adds a bit has to repeat
    // SPBS_MASTER and SPBS_READONLY. The recorder window is both parent and owner, which is why
    // the notifications end up in the record.
    HWND make(ULONG style = SPBS_MASTER | SPBS_READONLY)
    {
        return WinCreateWindow(owner, WC_SPINBUTTON, "", style | WS_VISIBLE | WS_TABSTOP, 0, 0, 70, 20, owner,
                               HWND_BOTTOM, kSpinId, nullptr, nullptr);
    }

    // The message carries the upper limit first, the reverse of this helper's order. Swapped
    // limits are refused, as the last row of TheProgramsValuesAreClampedToo shows.
    static void setLimits(HWND spin, LONG lower, LONG upper)
    {
        WinSendMsg(spin, SPBM_SETLIMITS, fromLong(upper), fromLong(lower));
    }

    // A buffer size of 0 in the second parameter asks for the value as a LONG; any other size asks
    // for text. The start value -12345 lies outside all limits used here, so a result that was not
    // written fails the caller's comparison.
    static LONG value(HWND spin, USHORT how = SPBQ_DONOTUPDATE)
    {
        LONG v = -12345;
        EXPECT_EQ(WinSendMsg(spin, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, how)), TRUE);
        return v;
    }

    static std::string shown(HWND spin)
    {
        char buffer[64];
        WinQueryWindowText(spin, sizeof buffer, buffer);
        return buffer;
    }

    static MRESULT key(HWND spin, USHORT virtualKey)
    {
        return WinSendMsg(spin, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, virtualKey));
    }

    // A cursor key must be answered TRUE even when the value is already at its limit and does not
    // move. The arrow messages have no answer that is checked.
    static void press(HWND spin, Input input)
    {
        switch (input) {
        case Input::UpKey:
            EXPECT_EQ(key(spin, VK_UP), TRUE);
            break;
        case Input::DownKey:
            EXPECT_EQ(key(spin, VK_DOWN), TRUE);
            break;
        case Input::UpArrow:
            WinSendMsg(spin, PMM_USERSPIN, MPFROMLONG(TRUE), 0);
            break;
        case Input::DownArrow:
            WinSendMsg(spin, PMM_USERSPIN, MPFROMLONG(FALSE), 0);
            break;
        }
    }

    // The control's id and the notification code share the first parameter, and the second holds
    // the control's window handle.
    RecordedMessage told(HWND spin, USHORT code) const
    {
        return {owner, WM_CONTROL, MPFROM2SHORT(kSpinId, code), MPFROMHWND(spin)};
    }
};

}  // namespace

TEST_F(SpinButton, NumbersNeverLeaveTheirLimits)
{
    struct Case {
        const char* name;
        LONG lower, upper, start;
        std::vector<Input> inputs;
        std::vector<LONG> values;  // after each input
    };
    // Going back down shows that presses at a limit are not saved up: from 98, three ups give 99,
    // 99, 99, and one down then gives 98.
    const Case cases[] = {
        {"disks from 0",
         0,
         99,
         0,
         {Input::DownKey, Input::UpKey, Input::UpArrow, Input::DownArrow},
         {0, 1, 2, 1}},
        {"no further than 99",
         0,
         99,
         98,
         {Input::UpKey, Input::UpArrow, Input::UpKey, Input::DownKey},
         {99, 99, 99, 98}},
        {"negative limits", -3, -1, -2, {Input::DownArrow, Input::DownArrow, Input::UpKey}, {-3, -3, -2}},
        {"a single value", 5, 5, 5, {Input::UpKey, Input::DownKey}, {5, 5}},
    };
    for (const Case& c : cases) {
        HWND spin = make();
        // The limits go first, so that the start value is judged against this case's own range.
        setLimits(spin, c.lower, c.upper);
        WinSendMsg(spin, SPBM_SETCURRENTVALUE, fromLong(c.start), 0);
        for (std::size_t i = 0; i < c.inputs.size(); ++i) {
            press(spin, c.inputs[i]);
            EXPECT_EQ(value(spin), c.values[i]) << c.name << ", input " << i;
            EXPECT_EQ(shown(spin), std::to_string(c.values[i])) << c.name << ", input " << i;
        }
        WinDestroyWindow(spin);
    }
}

TEST_F(SpinButton, TheProgramsValuesAreClampedToo)
{
    HWND spin = make();
    setLimits(spin, 0, 99);
    struct Case {
        const char* name;
        std::function<MRESULT()> act;
        MRESULT answer;
        LONG value;
    };
    // The rows share one spin button. Setting a value answers FALSE when it had to be clamped,
    // although the value still moves to the limit (150 gives 99), while spinning answers TRUE even
    // when it is cut short (10 up by 1000 gives 99). The step down of 0xFFFFFFFF has to count as a
    // huge unsigned amount: taken as -1 it would not bring 99 down to 0.
    const Case cases[] = {
        {"within", [&] { return WinSendMsg(spin, SPBM_SETCURRENTVALUE, fromLong(42), 0); }, TRUE, 42},
        {"above", [&] { return WinSendMsg(spin, SPBM_SETCURRENTVALUE, fromLong(150), 0); }, FALSE, 99},
        {"below", [&] { return WinSendMsg(spin, SPBM_SETCURRENTVALUE, fromLong(-1), 0); }, FALSE, 0},
        {"spun up by 10", [&] { return WinSendMsg(spin, SPBM_SPINUP, MPFROMLONG(10), 0); }, TRUE, 10},
        {"spun up past the top", [&] { return WinSendMsg(spin, SPBM_SPINUP, MPFROMLONG(1000), 0); }, TRUE,
         99},
        {"spun down past the bottom",
         [&] { return WinSendMsg(spin, SPBM_SPINDOWN, MPFROMLONG(0xFFFFFFFF), 0); }, TRUE, 0},
        {"new limits take the value in",
         [&] { return WinSendMsg(spin, SPBM_SETLIMITS, fromLong(20), fromLong(10)); }, TRUE, 10},
        {"limits the wrong way round are refused",
         [&] { return WinSendMsg(spin, SPBM_SETLIMITS, fromLong(1), fromLong(2)); }, FALSE, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.act(), c.answer) << c.name;
        EXPECT_EQ(value(spin), c.value) << c.name;
    }
    // The refused pair 1 and 2 must have left the earlier limits as they were.
    LONG upper = 0, lower = 0;
    WinSendMsg(spin, SPBM_QUERYLIMITS, MPFROMP(&upper), MPFROMP(&lower));
    EXPECT_EQ(upper, 20);
    EXPECT_EQ(lower, 10);
    EXPECT_FALSE(WinSetWindowText(spin, "77")) << "the field only shows the value";
    EXPECT_EQ(shown(spin), "10");
}

TEST_F(SpinButton, AnArrayIsCopiedAndSpunByIndex)
{
    char names[4][16] = {"Unknown", "None", "Protected", "Cracked"};
    PSZ array[4] = {names[0], names[1], names[2], names[3]};
    HWND spin = make();
    // Gives the array an old range and value to replace. If 50 were kept as an index it would be
    // clamped to 3, not reset to 0.
    setLimits(spin, 0, 99);
    WinSendMsg(spin, SPBM_SETCURRENTVALUE, fromLong(50), 0);
    EXPECT_EQ(WinSendMsg(spin, SPBM_SETARRAY, MPFROMP(array), MPFROMLONG(4)), TRUE);
    std::strcpy(names[0], "Changed");  // the control keeps its own copies
    EXPECT_EQ(value(spin), 0) << "a new array starts at its first text";
    EXPECT_EQ(shown(spin), "Unknown");

    EXPECT_EQ(WinSendMsg(spin, SPBM_SETCURRENTVALUE, fromLong(2), 0), TRUE);
    EXPECT_EQ(shown(spin), "Protected");
    // From index 2 the steps lead to 3, 3, 2, 1, 0, 0: the index stops at both ends and does not
    // wrap round.
    const std::vector<std::pair<Input, const char*>> steps = {
        {Input::UpKey, "Cracked"},  {Input::UpArrow, "Cracked"}, {Input::DownKey, "Protected"},
        {Input::DownArrow, "None"}, {Input::DownKey, "Unknown"}, {Input::DownArrow, "Unknown"},
    };
    for (const auto& [input, text] : steps) {
        press(spin, input);
        EXPECT_EQ(shown(spin), text);
    }
    // The steps above ended at index 0, so a value of 3 can come only from the clamping of 4.
    EXPECT_EQ(WinSendMsg(spin, SPBM_SETCURRENTVALUE, fromLong(4), 0), FALSE);
    EXPECT_EQ(value(spin), 3) << "an index past the array is clamped to its last text";
    // Both variables start with wrong values, so the result 0 to 3 proves that the array replaced
    // the limits 0 to 99.
    LONG upper = 0, lower = -1;
    WinSendMsg(spin, SPBM_QUERYLIMITS, MPFROMP(&upper), MPFROMP(&lower));
    EXPECT_EQ(std::make_pair(lower, upper), std::make_pair(0, 3));

    // One text only (no diskette drives: "-"), and no texts at all: a number again.
    PSZ dash[1] = {const_cast<PSZ>("-")};
    WinSendMsg(spin, SPBM_SETARRAY, MPFROMP(dash), MPFROMLONG(1));
    press(spin, Input::UpKey);
    EXPECT_EQ(shown(spin), "-");
    WinSendMsg(spin, SPBM_SETARRAY, 0, 0);
    EXPECT_EQ(shown(spin), "0");
}

TEST_F(SpinButton, QueryValueGivesTheNumberOrTheText)
{
    HWND spin = make();
    const char* drives[] = {"-", "A", "B"};
    WinSendMsg(spin, SPBM_SETARRAY, MPFROMP(drives), MPFROMLONG(3));
    WinSendMsg(spin, SPBM_SETCURRENTVALUE, fromLong(2), 0);
    // The field holds nothing but the value, so every way of asking agrees.
    for (USHORT how : {SPBQ_DONOTUPDATE, SPBQ_UPDATEIFVALID, SPBQ_ALWAYSUPDATE})
        EXPECT_EQ(value(spin, how), 2) << "SPBQ " << how;
    // The filler leaves no terminator after the first character, so the control has to write its
    // own for the comparison with "B" to hold.
    char text[8] = "xxxxxxx";
    EXPECT_EQ(WinSendMsg(spin, SPBM_QUERYVALUE, MPFROMP(text), MPFROM2SHORT(sizeof text, SPBQ_DONOTUPDATE)),
              TRUE);
    EXPECT_STREQ(text, "B");

    // Setting limits turns the array back into numbers; as an index into three texts, 12345 would
    // be clamped to 2.
    setLimits(spin, 0, 12345);
    WinSendMsg(spin, SPBM_SETCURRENTVALUE, fromLong(12345), 0);
    // Four bytes hold three digits and the terminator, so "12345" comes back as "123".
    char small[4];
    WinSendMsg(spin, SPBM_QUERYVALUE, MPFROMP(small), MPFROM2SHORT(sizeof small, SPBQ_DONOTUPDATE));
    EXPECT_STREQ(small, "123") << "cut to the buffer";
    EXPECT_EQ(WinSendMsg(spin, SPBM_QUERYVALUE, 0, MPFROM2SHORT(0, SPBQ_DONOTUPDATE)), FALSE);
}

TEST_F(SpinButton, TheOwnerHearsTheArrowAndThenTheChange)
{
    HWND spin = make();
    setLimits(spin, 0, 2);
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<RecordedMessage> expected;
    };
    // The value runs 1, 2, 2, 1, 0, 0 through the first six rows. An arrow is reported even when
    // the limit stops it, whereas SPBN_CHANGE needs a real change of value. The lists are compared
    // in order, so the arrow has to come before the change.
    const std::vector<Step> steps = {
        {"up key", [&] { press(spin, Input::UpKey); }, {told(spin, SPBN_UPARROW), told(spin, SPBN_CHANGE)}},
        {"up arrow",
         [&] { press(spin, Input::UpArrow); },
         {told(spin, SPBN_UPARROW), told(spin, SPBN_CHANGE)}},
        {"up at the top", [&] { press(spin, Input::UpArrow); }, {told(spin, SPBN_UPARROW)}},
        {"down key",
         [&] { press(spin, Input::DownKey); },
         {told(spin, SPBN_DOWNARROW), told(spin, SPBN_CHANGE)}},
        {"the program's value",
         [&] { WinSendMsg(spin, SPBM_SETCURRENTVALUE, fromLong(0), 0); },
         {told(spin, SPBN_CHANGE)}},
        {"the same value", [&] { WinSendMsg(spin, SPBM_SETCURRENTVALUE, fromLong(0), 0); }, {}},
        {"other keys go to the owner",
         [&] { key(spin, VK_TAB); },
         {{owner, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, VK_TAB)}}},
    };
    for (const Step& step : steps) {
        recorder.clear();
        step.act();
        EXPECT_EQ(recorder.messages(), step.expected) << step.name;
    }
}

TEST_F(SpinButton, ADisabledSpinButtonIgnoresTheUser)
{
    HWND spin = make(SPBS_MASTER | SPBS_READONLY | WS_DISABLED);
    setLimits(spin, 0, 9);
    recorder.clear();
    // press() still expects TRUE here: a disabled spin button takes the cursor key without acting
    // on it, and the empty record below shows that the key does not go on to the owner.
    press(spin, Input::UpKey);
    press(spin, Input::UpArrow);
    EXPECT_EQ(value(spin), 0);
    EXPECT_TRUE(recorder.messages().empty());
    WinSendMsg(spin, SPBM_SPINUP, MPFROMLONG(1), 0);
    EXPECT_EQ(value(spin), 1) << "the program still spins it";
}
