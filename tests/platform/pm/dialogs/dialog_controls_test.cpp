// The program's dialog templates with the real controls: every item made
// with its class, Tab through the tab stops in template order, and the
// software entry dialog filled from the keyboard alone.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/pm/dialogs/dialog_items.h"
#include "platform/pm/frame.h"
#include "platform/pm/pm.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;

namespace {

// Loads the program's dialog templates as live windows, compares them with the template data and
// then works them by key messages. Keys go to whichever window has the focus at that moment, so
// the later steps of a test rely on the earlier ones having moved the focus as planned. The
// fixture loads the software entry dialog for its tests, while the tests at the end load and
// destroy their dialogs themselves. Results are read back with control messages, and the way the
// dialog ended is read from the frame's state. The resource module is registered on first use and
// its handle is shared from then on.
HMODULE programResources()
{
    static const HMODULE module = PmRegisterResourceModule(&BrinekegResources());
    return module;
}

// Looks in the same module the dialogs are loaded from, so the expectations follow the resource
// when it is edited.
const DialogResource& softwareEntryTemplate()
{
    return *pm::findDialog(programResources(), DLG_SOFTWARE_ENTRY);
}

std::string classOf(HWND hwnd)
{
    char name[16];
    WinQueryClassName(hwnd, sizeof name, name);
    return name;
}

// Holds 127 characters and the terminator; a longer template text would come back cut and fail the
// comparison.
std::string textOf(HWND hwnd)
{
    char text[128];
    WinQueryWindowText(hwnd, sizeof text, text);
    return text;
}

USHORT idOf(HWND hwnd)
{
    return WinQueryWindowUShort(hwnd, QWS_ID);
}

USHORT focusId()
{
    return idOf(WinQueryFocus(HWND_DESKTOP));
}

// The focus is looked up anew for each key, because the key before may have moved it. A character,
// when given, sets KC_CHAR as well, so that the message is both a virtual key and typed text, as
// with the space bar and Enter.
MRESULT pressKey(USHORT virtualKey, USHORT flags = 0, USHORT ch = 0)
{
    return WinSendMsg(WinQueryFocus(HWND_DESKTOP), WM_CHAR,
                      MPFROM2SHORT(KC_VIRTUALKEY | flags | (ch ? KC_CHAR : 0), 1),
                      MPFROM2SHORT(ch, virtualKey));
}

// Sends plain characters without a virtual key. The cast to unsigned char keeps a byte above 0x7F
// from being sign-extended: 0xE9 would otherwise go out as 0xFFE9 where char is signed.
void typeText(const std::string& text)
{
    for (char ch : text)
        WinSendMsg(WinQueryFocus(HWND_DESKTOP), WM_CHAR, MPFROM2SHORT(KC_CHAR, 1),
                   MPFROM2SHORT(static_cast<unsigned char>(ch), 0));
}

class SoftwareEntryTemplate : public ::testing::Test {
protected:
    Watchdog watchdog{30s, "software entry template test"};
    PmThread thread;
    HWND dialog = 0;

    void SetUp() override
    {
        ASSERT_NE(programResources(), 0u);
        dialog =
            WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, programResources(), DLG_SOFTWARE_ENTRY, nullptr);
        ASSERT_NE(dialog, 0u);
    }

    // Runs before the fixture's members are destroyed, so the PM thread is still there when the
    // dialog goes.
    void TearDown() override { WinDestroyWindow(dialog); }

    // The ids of the items that take Tab, in template order.
    static std::vector<USHORT> templateTabStops()
    {
        // Hidden and disabled items are left out, as Tab has to pass over them.
        std::vector<USHORT> ids;
        for (const DialogItemResource& item : softwareEntryTemplate().items)
            if ((item.style & WS_TABSTOP) && (item.style & WS_VISIBLE) && !(item.style & WS_DISABLED))
                ids.push_back(static_cast<USHORT>(item.id));
        return ids;
    }

    HWND item(USHORT id) const { return WinWindowFromID(dialog, id); }
};

}  // namespace

TEST_F(SoftwareEntryTemplate, EveryItemIsMadeWithItsClassInTemplateOrder)
{
    const std::span<const DialogItemResource> items = softwareEntryTemplate().items;
    std::vector<HWND> children;
    HENUM e = WinBeginEnumWindows(dialog);
    // The frame's own controls are children of the dialog too, but they have no template item.
    // Without this filter the count and every index after them would be off.
    for (HWND child; (child = WinGetNextWindow(e));)
        if (!pm::isFrameControlId(idOf(child)))
            children.push_back(child);
    WinEndEnumWindows(e);
    // Has to stop the test on a mismatch, since the loop below indexes the children by template
    // position.
    ASSERT_EQ(children.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DialogItemResource& expected = items[i];
        HWND shown = children[i];
        EXPECT_EQ(classOf(shown), expected.className) << "item " << i << " (" << expected.id << ")";
        EXPECT_EQ(idOf(shown), static_cast<USHORT>(expected.id)) << "item " << i;
        // The whole style word is compared, so a control may not add or drop bits as it is
        // created.
        EXPECT_EQ(WinQueryWindowULong(shown, QWL_STYLE), expected.style) << "item " << i;
        // The template text is compared just for these three classes, which show it as their
        // window text.
        if (classOf(shown) == WC_STATIC || classOf(shown) == WC_BUTTON || classOf(shown) == WC_ENTRYFIELD) {
            EXPECT_EQ(textOf(shown), expected.text) << "item " << i;
        }
        SWP swp;
        WinQueryWindowPos(shown, &swp);
        EXPECT_EQ(
            (std::array<LONG, 4>{swp.x, swp.y, swp.cx, swp.cy}),
            (std::array<LONG, 4>{PmDialogUnitsToPixelsX(expected.x), PmDialogUnitsToPixelsY(expected.y),
                                 PmDialogUnitsToPixelsX(expected.cx), PmDialogUnitsToPixelsY(expected.cy)}))
            << "item " << i << ": a combo box's height includes its list";
    }
    // The controls answer their own messages.
    EXPECT_EQ(WinSendDlgItemMsg(dialog, ENTRY_NAME, EM_SETTEXTLIMIT, MPFROMSHORT(31), 0), TRUE);
    EXPECT_EQ(WinSendDlgItemMsg(dialog, ENTRY_DISKCOUNT, SPBM_SETLIMITS, MPFROMLONG(99), MPFROMLONG(0)),
              TRUE);
    // The answer is the index of the new item, so 0 also shows that the list was empty until now.
    // LIT_END is negative and is cast to fit the unsigned parameter.
    EXPECT_EQ(WinSendDlgItemMsg(dialog, ENTRY_SOFTWARETYPE, LM_INSERTITEM,
                                MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP("Unknown")),
              0u);
}

TEST_F(SoftwareEntryTemplate, TabWalksTheTabStopsInTemplateOrder)
{
    // Written out by hand so that a change of order in the template is noticed; a list drawn from
    // the template alone would follow the change silently.
    const std::vector<USHORT> listed = {
        ENTRY_NAME,       ENTRY_OS_UNKNOWN, ENTRY_OS_DOS,       ENTRY_OS_WINDOZE, ENTRY_OS_OS2,
        ENTRY_OS_OTHER,   ENTRY_VERSION,    ENTRY_DISKCOUNT,    ENTRY_INSTALL,    ENTRY_RUN,
        ENTRY_PROTECTION, ENTRY_OBSOLETE,   ENTRY_SOFTWARETYPE, ENTRY_DISKTYPE,   ENTRY_PIRACYCLASS,
        ENTRY_COMMENT,    DID_OK,           DID_CANCEL,         ENTRY_HELP};
    const std::vector<USHORT> stops = templateTabStops();
    ASSERT_EQ(stops, listed) << "the template's tab stops are the dialog's listed order";

    EXPECT_EQ(focusId(), stops.front()) << "the first tab stop has the focus at opening";
    std::vector<USHORT> forward;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        pressKey(VK_TAB);
        forward.push_back(focusId());
    }
    // The focus starts on the first stop and is noted after each Tab. With stops A, B, C the walk
    // gives B, C, A, which is the list moved on by one.
    std::vector<USHORT> expected(stops.begin() + 1, stops.end());
    expected.push_back(stops.front());  // round to the first
    EXPECT_EQ(forward, expected);

    std::vector<USHORT> backward;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        pressKey(VK_TAB, KC_SHIFT);
        backward.push_back(focusId());
    }
    // The forward walk ended on the first stop, so Shift+Tab goes to the last one first: A, B, C
    // gives C, B, A, the plain reverse.
    std::vector<USHORT> reversed(stops.rbegin(), stops.rend());
    EXPECT_EQ(backward, reversed);
}

TEST_F(SoftwareEntryTemplate, TheDialogIsFilledFromTheKeyboardAlone)
{
    // What the dialog procedure would set up when it opens.
    auto send = [&](USHORT id, ULONG msg, MPARAM mp1, MPARAM mp2) {
        return WinSendDlgItemMsg(dialog, id, msg, mp1, mp2);
    };
    for (USHORT field : {ENTRY_NAME, ENTRY_INSTALL, ENTRY_RUN})
        send(field, EM_SETTEXTLIMIT, MPFROMSHORT(31), 0);
    send(ENTRY_VERSION, EM_SETTEXTLIMIT, MPFROMSHORT(15), 0);
    send(ENTRY_COMMENT, EM_SETTEXTLIMIT, MPFROMSHORT(80), 0);
    // The upper limit is the first parameter.
    send(ENTRY_DISKCOUNT, SPBM_SETLIMITS, MPFROMLONG(99), MPFROMLONG(0));
    const char* protections[] = {"Unknown", "None", "Protected", "Cracked"};
    send(ENTRY_PROTECTION, SPBM_SETARRAY, MPFROMP(protections), MPFROMLONG(4));
    // Each list gets three entries with index 0 selected. The piracy class is not touched
    // afterwards, so its 0 at the end comes from here.
    for (USHORT list : {ENTRY_SOFTWARETYPE, ENTRY_DISKTYPE, ENTRY_PIRACYCLASS}) {
        for (const char* name : {"Unknown", "First", "Second"})
            send(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(name));
        send(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    }
    // Puts the focus at a known start, from which every Tab below is counted.
    WinSetFocus(HWND_DESKTOP, item(ENTRY_NAME));

    typeText(std::string(31, 'N') + "!");  // the 32nd character cannot be typed
    pressKey(VK_TAB);
    pressKey(VK_DOWN);  // within the radio group: "DOS", checked as it is reached
    pressKey(VK_DOWN);  // "Windoze"
    // The radio buttons are tab stops of their own: from "Windoze" the three Tabs reach OS/2,
    // Other and then the version field.
    for (int i = 0; i < 3; ++i)
        pressKey(VK_TAB);
    EXPECT_EQ(focusId(), ENTRY_VERSION);
    typeText("1.0 final edition");  // 17 characters into a limit of 15
    pressKey(VK_TAB);
    // Starting at 0, the 99th press reaches 99 and the 100th changes nothing. The single step down
    // then gives 98, which would not come out if the extra press had been counted.
    for (int i = 0; i < 100; ++i)
        pressKey(VK_UP);  // "# of disks" spins to 99 and no further
    pressKey(VK_DOWN);
    pressKey(VK_TAB);
    typeText("INSTALL A:");
    pressKey(VK_TAB);
    typeText("GAME");
    pressKey(VK_TAB);
    // The spin button holds the array of texts, so two steps up from index 0 make the value 2.
    pressKey(VK_UP);
    pressKey(VK_UP);  // "Protected"
    pressKey(VK_TAB);
    pressKey(VK_SPACE, 0, ' ');  // Obsolete
    pressKey(VK_TAB);
    pressKey(VK_DOWN);  // software type 1
    pressKey(VK_TAB);
    pressKey(VK_END);  // disk type 2
    pressKey(VK_TAB);  // piracy class stays 0
    pressKey(VK_TAB);
    EXPECT_EQ(focusId(), ENTRY_COMMENT);
    typeText("Yo ho ho");

    // This buffer and the three below are one byte longer than the text limits set above, so a
    // full field fits with its terminator.
    char name[32];
    WinQueryDlgItemText(dialog, ENTRY_NAME, sizeof name, name);
    EXPECT_EQ(std::string(name), std::string(31, 'N'));
    char version[16];
    WinQueryDlgItemText(dialog, ENTRY_VERSION, sizeof version, version);
    EXPECT_STREQ(version, "1.0 final editi");
    char run[32];
    WinQueryDlgItemText(dialog, ENTRY_RUN, sizeof run, run);
    EXPECT_STREQ(run, "GAME");
    char comment[81];
    WinQueryDlgItemText(dialog, ENTRY_COMMENT, sizeof comment, comment);
    EXPECT_STREQ(comment, "Yo ho ho");
    // Asks the first button of the group for the position of the checked one, counted from 0:
    // Unknown, DOS, "Windoze" makes 2. The signed cast lets a negative answer show as such.
    EXPECT_EQ(static_cast<LONG>(LONGFROMMR(send(ENTRY_OS_UNKNOWN, BM_QUERYCHECKINDEX, 0, 0))), 2);
    // Starts at -1, which neither spin button can hold, so an answer that was not written is
    // noticed.
    auto spinValue = [&](USHORT id) {
        LONG v = -1;
        send(id, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
        return v;
    };
    EXPECT_EQ(spinValue(ENTRY_DISKCOUNT), 98);
    EXPECT_EQ(spinValue(ENTRY_PROTECTION), 2);
    EXPECT_EQ(send(ENTRY_OBSOLETE, BM_QUERYCHECK, 0, 0), 1u);
    // The index sits in the low half of the answer and is read as signed, so that a negative
    // "none" is not taken for a large index.
    auto selected = [&](USHORT id) {
        return static_cast<SHORT>(
            SHORT1FROMMR(send(id, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0)));
    };
    EXPECT_EQ(selected(ENTRY_SOFTWARETYPE), 1);
    EXPECT_EQ(selected(ENTRY_DISKTYPE), 2);
    EXPECT_EQ(selected(ENTRY_PIRACYCLASS), 0);

    // Enter in a field presses the default button, "~Ok".
    pressKey(VK_NEWLINE, 0, '\r');
    // Handles whatever Enter has posted before the outcome is read; the frame's state is looked at
    // under the lock only after that.
    thread.pumpPending();
    pm::WindowLockGuard lock(pm::windowLock());
    const auto* frame = pm::controlState<pm::FrameState>(dialog);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->dismissed);
    EXPECT_EQ(frame->dialogResult, DID_OK);
}

// Every dialog of the program, with whatever controls it has.
TEST(ProgramDialogs, EveryItemIsMadeAndTabWalksTheEnabledTabStops)
{
    Watchdog watchdog{30s, "program dialogs test"};
    PmThread thread;
    for (const DialogResource& resource : BrinekegResources().dialogs) {
        HWND dialog =
            WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, programResources(), resource.id, nullptr);
        ASSERT_NE(dialog, 0u) << "dialog " << resource.id;
        std::vector<USHORT> stops;
        for (const DialogItemResource& item : resource.items) {
            HWND made = WinWindowFromID(dialog, static_cast<USHORT>(item.id));
            // Items with the id -1 cannot be told apart by id, so they are not looked up one by
            // one.
            if (item.id != -1) {
                ASSERT_NE(made, 0u) << "dialog " << resource.id << ", item " << item.id;
                EXPECT_EQ(classOf(made), item.className) << "dialog " << resource.id << ", item " << item.id;
            }
            if ((item.style & WS_TABSTOP) && (item.style & WS_VISIBLE) && !(item.style & WS_DISABLED))
                stops.push_back(static_cast<USHORT>(item.id));
        }
        // A dialog without tab stops has no first stop to compare with, and front() must not be
        // called on an empty vector.
        if (!stops.empty()) {
            EXPECT_EQ(focusId(), stops.front()) << "dialog " << resource.id;
            std::vector<USHORT> walked;
            // The focus is noted before each Tab, unlike in the software entry test, so the walk
            // starts with the first stop and equals the list without being moved on by one.
            for (std::size_t i = 0; i < stops.size(); ++i) {
                walked.push_back(focusId());
                pressKey(VK_TAB);
            }
            EXPECT_EQ(walked, stops) << "dialog " << resource.id;
            EXPECT_EQ(focusId(), stops.front()) << "dialog " << resource.id << ": round to the first";
        }
        // Each dialog is gone before the next one is loaded, so the check of the opening focus
        // concerns a single dialog at a time.
        WinDestroyWindow(dialog);
    }
}

TEST(ProgramDialogs, TheColourGridsAreTwoRowsOfEight)
{
    Watchdog watchdog{30s, "colours dialog test"};
    PmThread thread;
    HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, programResources(), DLG_COLORS, nullptr);
    ASSERT_NE(dialog, 0u);
    for (USHORT grid : {COLOR_FOREGROUND, COLOR_BACKGROUND}) {
        // Row 2, column 8 is the last cell of the grid; the two refused cells lie one row below
        // and one column to the right of it.
        EXPECT_EQ(WinSendDlgItemMsg(dialog, grid, VM_SETITEM, MPFROM2SHORT(2, 8), MPFROMLONG(15)), TRUE);
        EXPECT_EQ(WinSendDlgItemMsg(dialog, grid, VM_SETITEM, MPFROM2SHORT(3, 1), MPFROMLONG(0)), FALSE);
        EXPECT_EQ(WinSendDlgItemMsg(dialog, grid, VM_SETITEM, MPFROM2SHORT(1, 9), MPFROMLONG(0)), FALSE);
    }
    // The cursor keys move within a grid (the first selects the first item,
    // none being selected before); Tab leaves it.
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, COLOR_FOREGROUND));
    // The first Right selects row 1, column 1, the second moves to row 1, column 2, and Down leads
    // to row 2, column 2.
    pressKey(VK_RIGHT);
    pressKey(VK_RIGHT);
    pressKey(VK_DOWN);
    EXPECT_EQ(focusId(), COLOR_FOREGROUND);
    EXPECT_EQ(WinSendDlgItemMsg(dialog, COLOR_FOREGROUND, VM_QUERYSELECTEDITEM, 0, 0), MRFROM2SHORT(2, 2));
    pressKey(VK_TAB);
    EXPECT_EQ(focusId(), COLOR_BACKGROUND);
    WinDestroyWindow(dialog);
}
