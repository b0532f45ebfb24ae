// The menu control: items from the resource, attributes with and without the
// submenu search, texts, validity, and what choosing an item tells the owner.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/pm/controls/menu.h"
#include "platform/pm/pm.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;

namespace {

constexpr USHORT kFile = 1000, kAdd = 1010, kDelete = 1020, kSeparator = 1025, kExit = 1050;
constexpr USHORT kView = 1200, kDesc = 1230, kGone = 1240;
constexpr USHORT kHelpMenu = 1400, kUsingHelp = 1420, kAbout = 1430;
constexpr USHORT kPrint = 1500;

// A '~' marks the mnemonic and a tab sets off the key shown at the right. Both are part of the
// stored text. A separator has no text at all.
const MenuItemResource kFileItems[] = {
    {kAdd, "~Add...\tCtrl Ins", MIS_TEXT, 0, {}},
    {kDelete, "~Delete...\tCtrl Del", MIS_TEXT, 0, {}},
    {kSeparator, nullptr, MIS_SEPARATOR, 0, {}},
    {kExit, "E~xit\t Alt-X", MIS_TEXT, 0, {}},
};
// Both start with an attribute set, one checked and one disabled, so the tests can see that
// attributes are taken from the resource.
const MenuItemResource kViewItems[] = {
    {kDesc, "~Desc On", MIS_TEXT, MIA_CHECKED, {}},
    {kGone, "~Gone", MIS_TEXT, MIA_DISABLED, {}},
};
const MenuItemResource kHelpItems[] = {
    {SC_HELPEXTENDED, "~Extended help...", MIS_TEXT | MIS_SYSCOMMAND, 0, {}},
    {kUsingHelp, "~Using help", MIS_TEXT | MIS_HELP, 0, {}},
    {kAbout, "~About...", MIS_TEXT, 0, {}},
};
// Display starts disabled, which puts its items out of reach whatever their own attributes say.
// Print sits on the bar without a submenu and can be chosen directly.
const MenuItemResource kBar[] = {
    {kFile, "S~oftware", MIS_TEXT | MIS_SUBMENU, 0, kFileItems},
    {kView, "~Display", MIS_TEXT | MIS_SUBMENU, MIA_DISABLED, kViewItems},
    {kHelpMenu, "~Help", MIS_TEXT | MIS_SUBMENU | MIS_HELP, 0, kHelpItems},
    {kPrint, "~Print", MIS_TEXT, 0, {}},
};
const MenuResource kMenu{2000, kBar};

class Menu : public ::testing::Test {
protected:
    Watchdog watchdog{30s, "menu test"};
    MessageRecorder recorder;
    PmThread thread;
    HWND owner = 0;
    HWND menu = 0;

    void SetUp() override
    {
        MessageRecorder::registerClass(thread.hab());
        recorder.only({WM_COMMAND, WM_SYSCOMMAND, WM_HELP});
        owner = recorder.create(1, HWND_DESKTOP);
        // The resource is handed over as control data, and the menu builds its items from it while
        // it is being created.
        menu = WinCreateWindow(owner, WC_MENU, nullptr, WS_VISIBLE, 0, 0, 0, 0, owner, HWND_TOP, FID_MENU,
                               &kMenu, nullptr);
        // A fatal failure here keeps the test body from running without a menu.
        ASSERT_NE(menu, 0u);
    }

    // Searches the submenus too, so a test can read any item by its id. Only bits in the mask are
    // returned, and an unknown id gives 0.
    USHORT attributes(USHORT id, USHORT mask = MIA_DISABLED | MIA_CHECKED)
    {
        return SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(mask)));
    }
    // Changes just the bits in mask to their values in data. The result tells whether the item was
    // found.
    BOOL set(USHORT id, BOOL submenus, USHORT mask, USHORT data)
    {
        return static_cast<BOOL>(
            WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, submenus), MPFROM2SHORT(mask, data)));
    }
};

}  // namespace

TEST_F(Menu, ItemsComeFromTheResourceWithTheirAttributes)
{
    // Counts the bar's own items, not those in the submenus.
    EXPECT_EQ(WinSendMsg(menu, MM_QUERYITEMCOUNT, 0, 0), 4u);
    EXPECT_EQ(attributes(kDesc), MIA_CHECKED);
    EXPECT_EQ(attributes(kGone), MIA_DISABLED);
    EXPECT_EQ(attributes(kView), MIA_DISABLED);
    EXPECT_EQ(attributes(kAdd), 0);
    EXPECT_EQ(attributes(kDesc, MIA_DISABLED), 0) << "the mask limits the answer";

    // The state is read directly here instead of by message, so the window lock is held for the
    // rest of the test.
    pm::WindowLockGuard lock(pm::windowLock());
    auto* state = pm::controlState<pm::MenuState>(menu);
    ASSERT_NE(state, nullptr);
    // Must be fatal, because the checks after it index into the items.
    ASSERT_EQ(state->items.size(), 4u);
    EXPECT_EQ(state->items[0].submenu.size(), 4u);
    EXPECT_EQ(state->items[0].submenu[2].style, MIS_SEPARATOR);
    EXPECT_EQ(state->items[2].submenu[0].id, SC_HELPEXTENDED);
}

TEST_F(Menu, SetItemAttrFindsSubmenuItemsOnlyWhenAskedTo)
{
    struct Case {
        const char* name;
        USHORT id;
        BOOL submenus;
        USHORT mask;
        USHORT data;
        BOOL result;
        USHORT after;  // disabled and checked bits of the item afterwards
    };
    // The cases share one menu: Delete is disabled in the first and enabled again in the fourth.
    // For Exit, data holds both bits but the mask only the checked one, so the disabled bit stays
    // clear. Where the item isn't found, the answer is FALSE and its bits stay as they were.
    const Case cases[] = {
        {"submenu item, searching", kDelete, TRUE, MIA_DISABLED, MIA_DISABLED, TRUE, MIA_DISABLED},
        {"submenu item, top level only", kAdd, FALSE, MIA_DISABLED, MIA_DISABLED, FALSE, 0},
        {"top-level item, top level only", kPrint, FALSE, MIA_DISABLED, MIA_DISABLED, TRUE, MIA_DISABLED},
        {"enable again", kDelete, TRUE, MIA_DISABLED, 0, TRUE, 0},
        {"check leaves disabled alone", kGone, TRUE, MIA_CHECKED, MIA_CHECKED, TRUE,
         MIA_DISABLED | MIA_CHECKED},
        {"uncheck", kDesc, TRUE, MIA_CHECKED, 0, TRUE, 0},
        {"data outside the mask is ignored", kExit, TRUE, MIA_CHECKED, MIA_CHECKED | MIA_DISABLED, TRUE,
         MIA_CHECKED},
        {"unknown id", 4242, TRUE, MIA_DISABLED, MIA_DISABLED, FALSE, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set(c.id, c.submenus, c.mask, c.data), c.result) << c.name;
        EXPECT_EQ(attributes(c.id), c.after) << c.name;
    }
    // Without the search, a submenu item is not found for the query either.
    EXPECT_EQ(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(kExit, FALSE), MPFROMSHORT(MIA_CHECKED)), 0u);
}

TEST_F(Menu, ItemTextsAndValidity)
{
    char text[64];
    // The length leaves out the terminating zero but counts the '~' and the tab, since the text
    // comes back as it was given.
    EXPECT_EQ(WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(kAdd, sizeof text), MPFROMP(text)),
              std::strlen("~Add...\tCtrl Ins"));
    EXPECT_STREQ(text, "~Add...\tCtrl Ins");
    char shortBuffer[5];
    // Five bytes hold four characters and the zero, so the text is cut to "~Add".
    EXPECT_EQ(
        WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(kAdd, sizeof shortBuffer), MPFROMP(shortBuffer)), 4u);
    EXPECT_STREQ(shortBuffer, "~Add");

    struct Case {
        USHORT id;
        BOOL valid;
    };
    // Desc is enabled itself and still not valid, because an item is valid only if the submenu
    // above it is enabled too. An unknown id isn't valid either.
    const Case cases[] = {
        {kAdd, TRUE},   {kGone, FALSE}, {kDesc, FALSE},  // under the disabled Display menu
        {kPrint, TRUE}, {4242, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(c.id, TRUE), 0), c.valid) << c.id;
}

TEST_F(Menu, ChoosingAnItemTellsTheOwnerAsItsStyleSays)
{
    set(kView, FALSE, MIA_DISABLED, 0);
    set(kDelete, TRUE, MIA_DISABLED, MIA_DISABLED);
    struct Case {
        USHORT id;
        ULONG message;  // 0: nothing happens
    };
    // The item's own style picks the message: MIS_SYSCOMMAND gives WM_SYSCOMMAND, MIS_HELP gives
    // WM_HELP, and plain text gives WM_COMMAND. Desc can be chosen here only because Display was
    // enabled above.
    const Case cases[] = {
        {kAdd, WM_COMMAND},
        {kPrint, WM_COMMAND},
        {kDesc, WM_COMMAND},
        {SC_HELPEXTENDED, WM_SYSCOMMAND},  // a system command under a help submenu
        {kUsingHelp, WM_HELP},
        {kDelete, 0},  // disabled
        {kGone, 0},    // disabled
        {kSeparator, 0},
        {kFile, 0},  // a submenu only opens
        {4242, 0},
    };
    for (const Case& c : cases) {
        recorder.clear();
        // The choice arrives as a posted message, so the owner hears nothing until the queue is
        // pumped.
        WinPostMsg(menu, PMM_MENUSELECT, MPFROMSHORT(c.id), 0);
        thread.pumpPending();
        std::vector<RecordedMessage> expected;
        // An empty expected list means the choice must be dropped without any message.
        if (c.message)
            expected.push_back({owner, c.message, MPFROMSHORT(c.id), MPFROM2SHORT(CMDSRC_MENU, FALSE)});
        EXPECT_EQ(recorder.messages(), expected) << "item " << c.id;
    }
    // Everything under a disabled submenu is out of reach too.
    set(kView, FALSE, MIA_DISABLED, MIA_DISABLED);
    recorder.clear();
    WinPostMsg(menu, PMM_MENUSELECT, MPFROMSHORT(kDesc), 0);
    thread.pumpPending();
    EXPECT_TRUE(recorder.messages().empty());
}

// The owner learns whether the pointer or the keyboard chose the item.
TEST_F(Menu, TheChoiceSaysHowTheItemWasPicked)
{
    // The way of picking travels in mp2 of PMM_MENUSELECT and reaches the owner as the high word
    // of its mp2, beside CMDSRC_MENU: TRUE for the pointer, FALSE for the keyboard.
    const struct {
        const char* how;
        MenuPick pick;
        USHORT byPointer;
    } rows[] = {{"keyboard", MenuPick::Keyboard, FALSE}, {"pointer", MenuPick::Pointer, TRUE}};
    for (const auto& row : rows) {
        recorder.clear();
        WinPostMsg(menu, PMM_MENUSELECT, MPFROMSHORT(kAdd), MPFROMSHORT(static_cast<USHORT>(row.pick)));
        thread.pumpPending();
        const std::vector<RecordedMessage> expected = {
            {owner, WM_COMMAND, MPFROMSHORT(kAdd), MPFROM2SHORT(CMDSRC_MENU, row.byPointer)}};
        EXPECT_EQ(recorder.messages(), expected) << row.how;
    }
}
