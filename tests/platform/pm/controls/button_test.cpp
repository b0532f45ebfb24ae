// Buttons: push buttons and what they tell their owner, check boxes, and
// radio buttons in WS_GROUP groups.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pm/pm.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;

namespace {

// Drives buttons by messages and checks both their own state and what reaches their owner. The
// owner is a recorder window, and each button made here is its child, so notifications end up in
// one list in order of arrival. Command messages are posted and appear only after pumpPending,
// while WM_CONTROL is sent and is there at once; the tests rely on that difference. SetUp
// registers the window class and sets the filter before it creates the owner.
class Button : public ::testing::Test {
protected:
    // Declared first, so it is destroyed last and also covers the shutdown of the window thread.
    Watchdog watchdog{30s, "button test"};
    MessageRecorder recorder;
    PmThread thread;
    HWND owner = 0;  // parent and owner of the buttons; records what they tell it

    void SetUp() override
    {
        MessageRecorder::registerClass(thread.hab());
        // Leaves out the traffic of creation, focus and painting, so that tests can compare the
        // whole list exactly.
        recorder.only({WM_COMMAND, WM_HELP, WM_SYSCOMMAND, WM_CONTROL});
        owner = recorder.create(1, HWND_DESKTOP);
        WinShowWindow(owner, TRUE);
    }

    // HWND_BOTTOM puts each new window behind its siblings, so sibling order is creation order,
    // which the radio groups depend on. The buttons all lie on the same spot; that does no harm,
    // as clicks are addressed to a handle and not to a point.
    HWND make(USHORT id, ULONG style, PCSZ text = "button")
    {
        return WinCreateWindow(owner, WC_BUTTON, text, style | WS_VISIBLE, 0, 0, 40, 14, owner, HWND_BOTTOM,
                               id, nullptr, nullptr);
    }

    USHORT checked(HWND button) { return SHORT1FROMMR(WinSendMsg(button, BM_QUERYCHECK, 0, 0)); }
    LONG checkIndex(HWND button)
    {
        return static_cast<LONG>(LONGFROMMR(WinSendMsg(button, BM_QUERYCHECKINDEX, 0, 0)));
    }
};

}  // namespace

TEST_F(Button, PushButtonsPostTheirCommandToTheOwner)
{
    struct Case {
        const char* name;
        ULONG style;
        ULONG message;
    };
    const Case cases[] = {
        {"plain", BS_PUSHBUTTON, WM_COMMAND},
        {"help", BS_PUSHBUTTON | BS_HELP, WM_HELP},
        {"system command", BS_PUSHBUTTON | BS_SYSCOMMAND, WM_SYSCOMMAND},
    };
    USHORT id = 20;
    for (const Case& c : cases) {
        recorder.clear();
        HWND button = make(++id, c.style);
        WinSendMsg(button, BM_CLICK, 0, 0);
        EXPECT_TRUE(recorder.messages().empty()) << c.name << ": posted, not sent";
        thread.pumpPending();
        // The last value tells whether the pointer was used: FALSE for a BM_CLICK from the
        // program, TRUE for the user click in the next test.
        EXPECT_EQ(recorder.messages(),
                  (std::vector<RecordedMessage>{
                      {owner, c.message, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE)}}))
            << c.name;
    }
}

TEST_F(Button, AUserClickActsOnlyOnAnEnabledButtonAndTakesTheFocusUnlessTold)
{
    struct Case {
        const char* name;
        ULONG style;
        bool disableOwner;
        bool acts;
        bool takesFocus;
    };
    const Case cases[] = {
        {"enabled", 0, false, true, true},
        {"no pointer focus", BS_NOPOINTERFOCUS, false, true, false},
        {"disabled", WS_DISABLED, false, false, false},
        {"inside a disabled window", 0, true, false, false},
    };
    USHORT id = 30;
    for (const Case& c : cases) {
        recorder.clear();
        // Undoes the previous case, which may have moved the focus to its button or disabled the
        // owner.
        WinSetFocus(HWND_DESKTOP, owner);
        WinEnableWindow(owner, TRUE);
        HWND button = make(++id, BS_PUSHBUTTON | c.style);
        // The button itself stays enabled here, so it must also heed the state of the window it
        // sits in.
        if (c.disableOwner)
            WinEnableWindow(owner, FALSE);
        WinPostMsg(button, PMM_USERCLICK, 0, 0);
        thread.pumpPending();
        std::vector<RecordedMessage> expected;
        if (c.acts)
            expected.push_back({owner, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE)});
        EXPECT_EQ(recorder.messages(), expected) << c.name;
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), c.takesFocus ? button : owner) << c.name;
    }
}

TEST_F(Button, CheckBoxesToggleAndNotify)
{
    HWND autoBox = make(40, BS_AUTOCHECKBOX);
    HWND plainBox = make(41, BS_CHECKBOX);
    WinSendMsg(autoBox, BM_CLICK, 0, 0);
    EXPECT_EQ(checked(autoBox), 1);
    WinSendMsg(autoBox, BM_CLICK, 0, 0);
    EXPECT_EQ(checked(autoBox), 0);
    WinSendMsg(plainBox, BM_CLICK, 0, 0);  // the owner checks a plain one itself
    EXPECT_EQ(checked(plainBox), 0);
    // Setting the check from the program returns the old state and notifies nobody: the list below
    // has just one entry for button 41, from its click.
    EXPECT_EQ(WinSendMsg(plainBox, BM_SETCHECK, MPFROMSHORT(1), 0), 0u);  // the previous state
    EXPECT_EQ(checked(plainBox), 1);
    // The space bar presses a focused box.
    WinSetFocus(HWND_DESKTOP, autoBox);
    WinSendMsg(autoBox, WM_CHAR, MPFROMSHORT(KC_CHAR), MPFROM2SHORT(' ', 0));
    EXPECT_EQ(checked(autoBox), 1);
    // Notifications are sent: they have arrived without a loop.
    const MPARAM clicked40 = MPFROM2SHORT(40, BN_CLICKED);
    // Three entries for box 40, from two clicks and the space bar, and one for box 41.
    EXPECT_EQ(recorder.messages(),
              (std::vector<RecordedMessage>{
                  {owner, WM_CONTROL, clicked40, MPFROMHWND(autoBox)},
                  {owner, WM_CONTROL, clicked40, MPFROMHWND(autoBox)},
                  {owner, WM_CONTROL, MPFROM2SHORT(41, BN_CLICKED), MPFROMHWND(plainBox)},
                  {owner, WM_CONTROL, clicked40, MPFROMHWND(autoBox)},
              }));
}

TEST_F(Button, RadioGroupsCheckOneButtonAndReportItsIndex)
{
    // Group one: a b c; a check box starts a group of its own; group two: d e.
    HWND a = make(50, BS_AUTORADIOBUTTON | WS_GROUP);
    HWND b = make(51, BS_AUTORADIOBUTTON);
    HWND c = make(52, BS_AUTORADIOBUTTON);
    HWND box = make(53, BS_AUTOCHECKBOX | WS_GROUP);
    HWND d = make(54, BS_AUTORADIOBUTTON | WS_GROUP);
    HWND e = make(55, BS_AUTORADIOBUTTON);
    // In the same order as the columns of Step::checks.
    const std::vector<HWND> all = {a, b, c, box, d, e};

    // The index is a property of the group: whichever member is asked gives the same answer, and
    // -1 means that none is checked.
    for (HWND member : {a, b, c})
        EXPECT_EQ(checkIndex(member), -1) << "nothing checked yet";

    struct Step {
        HWND clicked;
        std::vector<USHORT> checks;  // a b c box d e afterwards
        LONG firstGroupIndex;
        LONG secondGroupIndex;
    };
    // The steps build on one another. Clicking e gives the second group index 1 (d is 0) and
    // leaves c checked in the first; the check box changes neither index; clicking a then clears c
    // and brings the first index to 0.
    const std::vector<Step> steps = {
        {b, {0, 1, 0, 0, 0, 0}, 1, -1},
        {c, {0, 0, 1, 0, 0, 0}, 2, -1},
        {e, {0, 0, 1, 0, 0, 1}, 2, 1},
        {box, {0, 0, 1, 1, 0, 1}, 2, 1},
        {a, {1, 0, 0, 1, 0, 1}, 0, 1},
        {a, {1, 0, 0, 1, 0, 1}, 0, 1},  // clicking the checked one keeps it checked
    };
    for (const Step& step : steps) {
        WinSendMsg(step.clicked, BM_CLICK, 0, 0);
        std::vector<USHORT> checks;
        for (HWND member : all)
            checks.push_back(checked(member));
        EXPECT_EQ(checks, step.checks) << "after clicking " << WinQueryWindowUShort(step.clicked, QWS_ID);
        for (HWND member : {a, b, c})
            EXPECT_EQ(checkIndex(member), step.firstGroupIndex);
        for (HWND member : {d, e})
            EXPECT_EQ(checkIndex(member), step.secondGroupIndex);
    }
    // BM_SETCHECK sets one button only; the group is the program's affair then.
    WinSendMsg(b, BM_SETCHECK, MPFROMSHORT(1), 0);
    // The automatic clearing of the others belongs to a click, so a stays checked beside b.
    EXPECT_EQ(checked(a), 1);
    EXPECT_EQ(checked(b), 1);
}

TEST_F(Button, StaticsAndOtherWindowsInAGroupDoNotCountInTheIndex)
{
    WinCreateWindow(owner, WC_STATIC, "label", SS_TEXT | WS_GROUP | WS_VISIBLE, 0, 0, 10, 10, owner,
                    HWND_BOTTOM, 60, nullptr, nullptr);
    // Without WS_GROUP this button joins the group that the label opened.
    make(61, BS_AUTORADIOBUTTON);
    HWND second = make(62, BS_AUTORADIOBUTTON);
    WinSendMsg(second, BM_CLICK, 0, 0);
    // The group holds the label, 61 and 62 in that order. Only radio buttons are counted, so 62
    // has index 1 and not 2.
    EXPECT_EQ(checkIndex(second), 1);
}

TEST_F(Button, DefaultAndHiliteStates)
{
    HWND button = make(70, BS_PUSHBUTTON);
    WinSendMsg(button, BM_SETDEFAULT, MPFROMSHORT(TRUE), 0);
    // The default state is kept as a bit of the window style, where other code can read it without
    // asking the button.
    EXPECT_TRUE(WinQueryWindowULong(button, QWL_STYLE) & BS_DEFAULT);
    WinSendMsg(button, BM_SETDEFAULT, MPFROMSHORT(FALSE), 0);
    EXPECT_FALSE(WinQueryWindowULong(button, QWL_STYLE) & BS_DEFAULT);
    // Returns the state before the change, hence FALSE although the highlight is being switched
    // on.
    EXPECT_EQ(WinSendMsg(button, BM_SETHILITE, MPFROMSHORT(TRUE), 0), FALSE);
    EXPECT_EQ(WinSendMsg(button, BM_QUERYHILITE, 0, 0), TRUE);
}
