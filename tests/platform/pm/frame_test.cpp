// The standard frame: frame controls from resources, the client's layout,
// command routing and accelerators.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>

#include "platform/pm/frame.h"
#include "platform/pm/null_backend.h"
#include "platform/pm/pm.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

using namespace testing_support;
using namespace std::chrono_literals;

namespace {
// One id serves the menu, the accelerator table, the icon and the frame window itself:
// WinCreateStdWindow is given a single id for them all.
constexpr ULONG kFrameId = 77;
constexpr USHORT kCmdExit = 1050;
constexpr USHORT kCmdAdd = 1010;

const MenuItemResource kFileItems[] = {
    {kCmdAdd, "~Add...\tCtrl Ins", MIS_TEXT, 0, {}},
    {kCmdExit, "E~xit", MIS_TEXT, 0, {}},
};
const MenuItemResource kBar[] = {{1000, "~File", MIS_TEXT | MIS_SUBMENU, 0, kFileItems}};
// The tables are built from the inside out, since each names the one before it: items, bar, menu,
// module.
const MenuResource kMenus[] = {{kFrameId, kBar}};
// Characters match by case, so Alt+x and Alt+Shift+X need an entry each. AF_SYSCOMMAND makes the
// last key a WM_SYSCOMMAND instead of a WM_COMMAND.
const AccelResource kAccels[] = {
    {AF_CHAR | AF_ALT, 'x', kCmdExit},
    {AF_CHAR | AF_ALT, 'X', kCmdExit},
    {AF_VIRTUALKEY | AF_CONTROL, VK_INSERT, kCmdAdd},
    {AF_VIRTUALKEY | AF_SYSCOMMAND, VK_F1, SC_HELPEXTENDED},
};
const AccelTableResource kAccelTables[] = {{kFrameId, kAccels}};
const unsigned char kNoPicture[] = {0};
// FCF_STANDARD asks for an icon as well, so the module has to hold one under the frame's id.
const ImageResource kImages[] = {{kFrameId, ImageKind::Icon, kNoPicture, sizeof kNoPicture}};
const ResourceModule kModule{{}, kMenus, kAccelTables, {}, {}, {}, kImages};

class Frame : public ::testing::Test {
protected:
    Watchdog watchdog{30s};
    MessageRecorder recorder;  // outlives the thread, whose windows record into it
    PmThread thread;
    HMODULE module = 0;
    HWND frame = 0;
    HWND client = 0;

    void SetUp() override
    {
        MessageRecorder::registerClass(thread.hab());
        module = PmRegisterResourceModule(&kModule);
        ULONG flags = FCF_STANDARD;
        // The frame's own style is 0, which leaves it hidden until a test shows it; WS_VISIBLE
        // applies to the client.
        frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, MessageRecorder::kClassName, "Title", WS_VISIBLE,
                                   module, kFrameId, &client);
        // The client exists only now, so messages from its creation do not reach this recorder.
        WinSetWindowPtr(client, QWL_USER, &recorder);
    }

    // Posts a key to the client and takes the next message back. Accelerators are applied as a
    // message leaves the queue, so the result is already the command if one matched. The zeroed
    // QMSG reads as WM_NULL when nothing comes out.
    QMSG translated(USHORT flags, USHORT ch, USHORT vk)
    {
        WinPostMsg(client, WM_CHAR, MPFROMSHORT(flags), MPFROM2SHORT(ch, vk));
        QMSG msg{};
        WinPeekMsg(thread.hab(), &msg, 0, 0, 0, PM_REMOVE);
        return msg;
    }
};
}  // namespace

TEST_F(Frame, StandardFrameHasItsControlsAndTheClientBelowTheMenu)
{
    ASSERT_NE(frame, 0u);
    EXPECT_EQ(WinQueryWindowUShort(frame, QWS_ID), kFrameId);
    EXPECT_NE(WinWindowFromID(frame, FID_TITLEBAR), 0u);
    HWND menu = WinWindowFromID(frame, FID_MENU);
    ASSERT_NE(menu, 0u);
    EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
    EXPECT_FALSE(WinIsWindowVisible(frame));  // shown only when asked

    WinSetWindowPos(frame, 0, 102, 76, 816, 608, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    SWP c, m;
    WinQueryWindowPos(client, &c);
    WinQueryWindowPos(menu, &m);
    // Coordinates run upwards from the bottom left. The client therefore starts at y 0 and gives
    // up the menu's height at its top, where the menu begins at 608 less that height. This backend
    // adds no border.
    EXPECT_EQ((std::array<LONG, 4>{c.x, c.y, c.cx, c.cy}),
              (std::array<LONG, 4>{0, 0, 816, 608 - pm::NullBackend::kMenuBarHeight}));
    EXPECT_EQ(m.y, 608 - pm::NullBackend::kMenuBarHeight);
    char title[32];
    WinQueryWindowText(WinWindowFromID(frame, FID_TITLEBAR), sizeof title, title);
    EXPECT_STREQ(title, "Title");
}

TEST_F(Frame, MissingResourceFailsTheFrame)
{
    ULONG flags = FCF_STANDARD;
    HWND c = 0;
    // The module has nothing under id 78, and the call must return 0 rather than a frame lacking
    // its menu or keys.
    EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, &flags, MessageRecorder::kClassName, "x", 0, module,
                                 kFrameId + 1, &c),
              0u);
}

TEST_F(Frame, AcceleratorsBecomeCommandsOfTheFrame)
{
    struct Case {
        USHORT flags, ch, vk;
        ULONG msg;
        USHORT command;
    };
    // Shift is held for 'X' though its table entry does not mention it, and the accelerator must
    // still match. Alt and Ctrl do have to agree.
    const Case cases[] = {
        {KC_CHAR | KC_ALT, 'x', 0, WM_COMMAND, kCmdExit},
        {KC_CHAR | KC_ALT | KC_SHIFT, 'X', 0, WM_COMMAND, kCmdExit},
        {KC_VIRTUALKEY | KC_CTRL, 0, VK_INSERT, WM_COMMAND, kCmdAdd},
        {KC_VIRTUALKEY, 0, VK_F1, WM_SYSCOMMAND, SC_HELPEXTENDED},
        {KC_CHAR, 'x', 0, WM_CHAR, 0},                       // no Alt: just a key
        {KC_VIRTUALKEY | KC_ALT, 0, VK_INSERT, WM_CHAR, 0},  // Alt is not Ctrl
    };
    for (const Case& c : cases) {
        QMSG msg = translated(c.flags, c.ch, c.vk);
        EXPECT_EQ(msg.msg, c.msg) << "key " << c.ch << "/" << c.vk;
        // A key left as WM_CHAR carries no command, so the 0 in those rows is not compared.
        if (c.msg != WM_CHAR) {
            EXPECT_EQ(msg.hwnd, frame);
            EXPECT_EQ(SHORT1FROMMP(msg.mp1), c.command);
            EXPECT_EQ(SHORT1FROMMP(msg.mp2), CMDSRC_ACCELERATOR);
        }
    }
}

TEST_F(Frame, AnAcceleratorOfADisabledMenuItemProducesNothingUntilTheItemIsEnabled)
{
    HWND menu = WinWindowFromID(frame, FID_MENU);
    ASSERT_NE(menu, 0u);
    // TRUE extends the search to submenus, which is where Add lies. The second parameter is a mask
    // and a value: the same bit twice disables the item, and the bit with 0 enables it again.
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(kCmdAdd, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    QMSG msg = translated(KC_VIRTUALKEY | KC_CTRL, 0, VK_INSERT);
    // The key is swallowed: neither the command nor a plain WM_CHAR comes out of the queue.
    EXPECT_EQ(msg.msg, WM_NULL);
    EXPECT_EQ(translated(KC_CHAR | KC_ALT, 'x', 0).msg, WM_COMMAND);  // Exit is still enabled

    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(kCmdAdd, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
    msg = translated(KC_VIRTUALKEY | KC_CTRL, 0, VK_INSERT);
    EXPECT_EQ(msg.msg, WM_COMMAND);
    EXPECT_EQ(SHORT1FROMMP(msg.mp1), kCmdAdd);
}

TEST_F(Frame, CommandsReachTheClientAndCloseBecomesWmClose)
{
    recorder.only({WM_COMMAND, WM_CLOSE});
    WinSendMsg(frame, WM_COMMAND, MPFROMSHORT(kCmdAdd), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    // Delivers whatever the frame has posted instead of sent, before the list is compared.
    thread.pumpPending();
    // The command must arrive with its parameters unchanged, while SC_CLOSE is turned into a
    // WM_CLOSE with both parameters 0.
    EXPECT_EQ(recorder.messages(), (std::vector<RecordedMessage>{
                                       {client, WM_COMMAND, kCmdAdd, MPFROM2SHORT(CMDSRC_MENU, FALSE)},
                                       {client, WM_CLOSE, 0, 0},
                                   }));
}

TEST_F(Frame, UserMovesAndSizesReachTheModel)
{
    WinSetWindowPos(frame, 0, 100, 100, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    // The user's actions come as posted messages, so the model does not change until the pump
    // runs. The move and the size precede the maximizing, and so define the rectangle to return
    // to.
    WinPostMsg(frame, PMM_USERMOVE, MPFROMLONG(120), MPFROMLONG(90));
    WinPostMsg(frame, PMM_USERSIZE, MPFROMLONG(500), MPFROMLONG(350));
    WinPostMsg(frame, PMM_USERSTATE, MPFROMLONG(SWP_MAXIMIZE), 0);
    thread.pumpPending();
    SWP swp;
    WinQueryWindowPos(frame, &swp);
    EXPECT_TRUE(swp.fl & SWP_MAXIMIZE);
    WinPostMsg(frame, PMM_USERSTATE, MPFROMLONG(SWP_RESTORE), 0);
    thread.pumpPending();
    WinQueryWindowPos(frame, &swp);
    // Restoring must give the user's 120, 90, 500, 350 and not the 100, 100, 400, 300 set by the
    // program.
    EXPECT_EQ((std::array<LONG, 4>{swp.x, swp.y, swp.cx, swp.cy}), (std::array<LONG, 4>{120, 90, 500, 350}));
}

TEST_F(Frame, ADisabledFrameIgnoresCloseFromItsTitleBar)
{
    recorder.only({WM_CLOSE});
    WinEnableWindow(frame, FALSE);  // as behind a modal dialog
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    thread.pumpPending();
    EXPECT_TRUE(recorder.messages().empty());
    WinEnableWindow(frame, TRUE);
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    thread.pumpPending();
    // Exactly one message: the close sent while the frame was disabled was dropped, not kept for
    // later.
    EXPECT_EQ(recorder.messages().size(), 1u);
}

namespace {

// A display whose window manager draws a border and title of a known size.
class FramingBackend : public pm::NullBackend {
public:
    // Atomic, so the test can change it while the backend may be asked for its margins on another
    // thread.
    std::atomic<LONG> title{20};
    // In the order left, right, top, bottom, as the rectangles expected below show.
    pm::FrameMargins frameMargins(HWND) override { return {3, 4, title, 5}; }
};

struct Placed {
    LONG x, y, cx, cy;
    friend bool operator==(const Placed&, const Placed&) = default;
};

Placed placed(HWND hwnd)
{
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return {swp.x, swp.y, swp.cx, swp.cy};
}

}  // namespace

TEST(FrameMargins, MenuAndClientLieInsideWhatTheWindowManagerDraws)
{
    Watchdog watchdog{30s};
    auto owned = std::make_unique<FramingBackend>();
    // Ownership passes to the platform on the next line, so this reference is the way to change
    // the title later. It is valid only until another backend is installed.
    FramingBackend& framing = *owned;
    pm::setBackendForTesting(std::move(owned));
    {
        // The inner block ends the thread before the backend is replaced below, so the two never
        // overlap.
        PmThread thread;
        ULONG flags = FCF_TITLEBAR | FCF_MENU;
        HWND client = 0;
        const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, WC_STATIC, "Title", 0,
                                              PmRegisterResourceModule(&kModule), kFrameId, &client);
        ASSERT_NE(frame, 0u);
        WinSetWindowPos(frame, 0, 102, 76, 816, 608, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        constexpr LONG menuCy = pm::NullBackend::kMenuBarHeight;
        EXPECT_EQ(placed(frame), (Placed{102, 76, 816, 608})) << "the frame keeps its outer rectangle";
        // The menu sits under the 20-high title, and its width loses both side borders: 816 - 3 -
        // 4 = 809.
        EXPECT_EQ(placed(WinWindowFromID(frame, FID_MENU)), (Placed{3, 608 - 20 - menuCy, 816 - 7, menuCy}));
        // The client starts above the bottom border of 5. Its height loses title and bottom
        // border, 608 - 20 - 5 = 583, and then the menu.
        EXPECT_EQ(placed(client), (Placed{3, 5, 816 - 7, 608 - 25 - menuCy}));

        // The window manager draws another title: the frame is laid out again.
        framing.title = 30;
        WinPostMsg(frame, PMM_FRAMEMARGINS, 0, 0);
        // With a title of 30 the client loses 30 + 5 = 35 besides the menu, ten more than before,
        // while the outer rectangle stays as it was.
        ASSERT_TRUE(thread.pumpUntil([&] { return placed(client).cy == 608 - 35 - menuCy; }));
        EXPECT_EQ(placed(frame), (Placed{102, 76, 816, 608}));
        WinDestroyWindow(frame);
    }
    // Leaves a plain backend for tests that run later in the same process.
    pm::setBackendForTesting(std::make_unique<pm::NullBackend>());
}
