// What the user does in Qt reaches the model as posted messages; the model
// decides, and Qt shows what it decided.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include "tests/platform/qt/qt_session.h"
#include "tests/support/message_recorder.h"

using testing_support::MessageRecorder;
using testing_support::RecordedMessage;

namespace {

// Command ids serve twice: they identify the items in the menu resource, and they come back in the
// low word of mp1 of the WM_COMMAND that clientGot looks for.
constexpr USHORT kCmdAdd = 1010;
constexpr USHORT kCmdPirate = 1040;
constexpr USHORT kCmdDescOn = 1230;
constexpr ULONG kMenuId = 2000;

// A tilde marks the mnemonic and a tab sets off the key hint. Qt shows the tilde as an ampersand,
// so lookups through menuItem must use the Qt form, such as "&Add...\tCtrl Ins". ~Pirate starts
// disabled so that one test can enable it and another can check that it does nothing.
const MenuItemResource kSoftware[] = {
    {kCmdAdd, "~Add...\tCtrl Ins", MIS_TEXT, 0, {}},
    {0, nullptr, MIS_SEPARATOR, 0, {}},
    {kCmdPirate, "~Pirate\t Alt-P", MIS_TEXT, MIA_DISABLED, {}},
};
const MenuItemResource kDisplay[] = {{kCmdDescOn, "~Desc On", MIS_TEXT, 0, {}}};
const MenuItemResource kBar[] = {
    {1000, "S~oftware", MIS_TEXT | MIS_SUBMENU, 0, kSoftware},
    {1200, "~Display", MIS_TEXT | MIS_SUBMENU, 0, kDisplay},
};
const MenuResource kMenus[] = {{kMenuId, kBar}};
// Registered by address in SetUp, so the module and the tables it refers to have static storage.
const ResourceModule kModule{{}, kMenus, {}, {}, {}, {}, {}};

// A frame with a menu bar and a client that records messages. The tests send Qt events straight to
// the widgets, look at what was posted, and then pump the queue so that the model acts on it.
class UserInput : public qt_testing::QtSession {
protected:
    MessageRecorder recorder;
    HWND frame = 0;
    HWND client = 0;

    // The order matters: the base class sets up the session first, the recorder's window class
    // must be registered before makeFrame creates a client of that class, and the recorder is
    // attached once the client exists.
    void SetUp() override
    {
        QtSession::SetUp();
        MessageRecorder::registerClass(thread.hab());
        frame =
            makeFrame("Input", 100, 100, 400, 300, &client, MessageRecorder::kClassName,
                      FCF_TITLEBAR | FCF_MENU | FCF_SIZEBORDER, PmRegisterResourceModule(&kModule), kMenuId);
        ASSERT_NE(client, 0u);
        WinSetWindowPtr(client, QWL_USER, &recorder);
        // The tests ask clientGot about these two messages only; a test that waits for another one
        // must add it here.
        recorder.only({WM_COMMAND, WM_CLOSE});
    }

    // Destroying the frame also destroys the client and its controls. This happens while recorder
    // is still alive, because the client's window pointer refers to it.
    void TearDown() override { WinDestroyWindow(frame); }

    // Every control gets the same place and size. The height of 24 enters into the expected y of
    // the pointer test, so the two must change together.
    HWND control(ULONG style, PCSZ text, USHORT id)
    {
        return WinCreateWindow(client, WC_BUTTON, text, WS_VISIBLE | style, 10, 10, 120, 24, client, HWND_TOP,
                               id, nullptr, nullptr);
    }

    // Sends the events directly, so the widget has handled them when this returns; whatever it
    // posted to the model is still waiting in the queue. A double click is sent without a release.
    static void click(QWidget& widget, QPoint at, QEvent::Type type = QEvent::MouseButtonPress)
    {
        QPointF global = widget.mapToGlobal(QPointF(at));
        QMouseEvent press(type, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &press);
        if (type == QEvent::MouseButtonDblClick)
            return;
        // For a release Qt names the button that caused the event, but lists as held only those
        // still down, here none.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&widget, &release);
    }

    static void press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers, const QString& text)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&widget, &event);
    }

    // Searches everything recorded so far and removes nothing, so an earlier match keeps answering
    // true. Only the low word of mp1 is compared: the command id for WM_COMMAND, and 0 for
    // WM_CLOSE.
    bool clientGot(ULONG msg, USHORT first)
    {
        for (const RecordedMessage& m : recorder.messages())
            if (m.msg == msg && SHORT1FROMMP(m.mp1) == first)
                return true;
        return false;
    }

    // Null when the frame has no menu window or its widget is not a menu bar.
    QMenuBar* menuBar() { return qobject_cast<QMenuBar*>(widgetOf(WinWindowFromID(frame, FID_MENU))); }

    // Looks in the drop-downs only, not at the bar's own heads, and compares the whole text,
    // ampersand and key hint included. Every head is assumed to have a menu, as both entries of
    // kBar do.
    QAction* menuItem(const QString& text)
    {
        for (QAction* head : menuBar()->actions())
            for (QAction* item : head->menu()->actions())
                if (item->text() == text)
                    return item;
        return nullptr;
    }
};

}  // namespace

TEST_F(UserInput, AClickIsReportedAndTheModelDecidesTheCheck)
{
    HWND box = control(BS_AUTOCHECKBOX, "Check", 11);
    auto* shown = qobject_cast<QCheckBox*>(widgetOf(box));
    ASSERT_NE(shown, nullptr);
    // Near the left edge at half height, where a check box has its indicator.
    click(*shown, QPoint(5, shown->height() / 2));

    // Nothing has been pumped yet, so neither side may have changed: the click is only a message
    // in the queue, and the model still answers 0.
    EXPECT_FALSE(shown->isChecked()) << "Qt toggled the box by itself";
    EXPECT_TRUE(queued(box, PMM_USERCLICK));
    EXPECT_TRUE(queued(box, PMM_USERFOCUS));
    EXPECT_EQ(WinSendMsg(box, BM_QUERYCHECK, 0, 0), 0u);

    // Pumping delivers the posted click; the automatic check box then checks itself, and the
    // widget follows.
    ASSERT_TRUE(pumpUntil([&] { return WinSendMsg(box, BM_QUERYCHECK, 0, 0) == 1; }));
    EXPECT_TRUE(shown->isChecked());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), box);
}

TEST_F(UserInput, APushButtonClickBecomesItsCommand)
{
    // A push button's id is the command it sends, so DID_OK is what the client must receive.
    HWND ok = control(BS_PUSHBUTTON, "~OK", DID_OK);
    QWidget* shown = widgetOf(ok);
    click(*shown, shown->rect().center());
    ASSERT_TRUE(pumpUntil([&] { return clientGot(WM_COMMAND, DID_OK); }));

    QMSG msg{};
    // The recording already holds DID_OK from the first click, so the double click is checked on
    // the posted message itself and not through clientGot.
    click(*shown, shown->rect().center(), QEvent::MouseButtonDblClick);
    ASSERT_TRUE(queued(ok, PMM_USERCLICK, &msg));
    EXPECT_EQ(msg.mp1, 1u) << "a double click is reported as one";
}

TEST_F(UserInput, KeysGoToTheModelsFocusWindowNotToQt)
{
    HWND ok = control(BS_PUSHBUTTON, "~OK", DID_OK);
    WinSetFocus(HWND_DESKTOP, ok);
    auto* shown = qobject_cast<QPushButton*>(widgetOf(ok));
    // Asks the window for its focus widget, since hasFocus would also need the window to be
    // active.
    EXPECT_EQ(shown->window()->focusWidget(), shown);

    bool qtClicked = false;
    QObject::connect(shown, &QPushButton::clicked, [&] { qtClicked = true; });
    // The key is sent to the client's widget although the button has the focus. The message must
    // still be addressed to the button, which shows that the model's focus decides.
    press(*widgetOf(client), Qt::Key_Space, Qt::NoModifier, " ");  // whichever widget Qt offers it to

    QMSG msg{};
    // Posted for the focus window, which it reaches when taken from the queue.
    ASSERT_TRUE(queued(ok, PMM_KEY, &msg));
    // The low word of mp2 holds the character and the high word the virtual key.
    EXPECT_EQ(SHORT1FROMMP(msg.mp2), ' ');
    EXPECT_EQ(SHORT2FROMMP(msg.mp2), VK_SPACE);
    EXPECT_FALSE(qtClicked);
    // The model presses the button, which reports its command.
    ASSERT_TRUE(pumpUntil([&] { return clientGot(WM_COMMAND, DID_OK); }));
}

TEST_F(UserInput, TheCloseButtonAsksTheFrame)
{
    QWidget* shown = widgetOf(frame);
    // close() returns false when the widget refuses the close event. The window must stay until
    // the model has decided.
    EXPECT_FALSE(shown->close());
    EXPECT_TRUE(shown->isVisible());
    QMSG msg{};
    ASSERT_TRUE(queued(frame, WM_SYSCOMMAND, &msg));
    EXPECT_EQ(SHORT1FROMMP(msg.mp1), SC_CLOSE);
    EXPECT_EQ(SHORT1FROMMP(msg.mp2), CMDSRC_OTHER);
    // Once pumped, the system command turns into a WM_CLOSE that reaches the client, where the
    // program can answer it.
    ASSERT_TRUE(pumpUntil([&] { return clientGot(WM_CLOSE, 0); }));
}

TEST_F(UserInput, TheMenuBarShowsTheMenuModel)
{
    QMenuBar* bar = menuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), "S&oftware");
    QList<QAction*> software = bar->actions()[0]->menu()->actions();
    ASSERT_EQ(software.size(), 3);
    EXPECT_EQ(software[0]->text(), "&Add...\tCtrl Ins");
    EXPECT_TRUE(software[1]->isSeparator());
    EXPECT_FALSE(software[2]->isEnabled());

    // The model lays the bar out at the frame's top, as high as Qt draws it.
    SWP menu;
    // The height must come from Qt's size hint, because the model reserves this strip of the frame
    // and the bar is then placed in it.
    WinQueryWindowPos(WinWindowFromID(frame, FID_MENU), &menu);
    EXPECT_EQ(menu.cy, bar->sizeHint().height());
    // Inside the window manager's frame, once the model has laid the frame out in it.
    ASSERT_TRUE(pumpUntil([&] { return bar->geometry().topLeft() == QPoint(0, 0); })) << bar->geometry().x();
    EXPECT_EQ(bar->geometry(), QRect(0, 0, widgetOf(frame)->width(), menu.cy));

    HWND menuWindow = WinWindowFromID(frame, FID_MENU);
    // The low word of mp2 is the mask of attributes to change and the high word their new values.
    // MIA_DISABLED with 0 therefore enables the item, while MIA_CHECKED with MIA_CHECKED checks
    // the next one. TRUE in mp1 makes the bar search its submenus too.
    WinSendMsg(menuWindow, MM_SETITEMATTR, MPFROM2SHORT(kCmdPirate, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
    WinSendMsg(menuWindow, MM_SETITEMATTR, MPFROM2SHORT(kCmdDescOn, TRUE),
               MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
    // Read without pumping: a change sent to the menu must have reached the Qt actions when
    // WinSendMsg returns.
    EXPECT_TRUE(menuItem("&Pirate\t Alt-P")->isEnabled());
    EXPECT_TRUE(menuItem("&Desc On")->isChecked());
}

TEST_F(UserInput, ChoosingAnItemIsReportedAndChecksStayTheModels)
{
    QAction* descOn = menuItem("&Desc On");
    ASSERT_NE(descOn, nullptr);
    HWND menuWindow = WinWindowFromID(frame, FID_MENU);
    // The item is checked first because triggering a checkable action makes Qt toggle it; only a
    // checked item shows whether that toggle was undone.
    WinSendMsg(menuWindow, MM_SETITEMATTR, MPFROM2SHORT(kCmdDescOn, TRUE),
               MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
    descOn->trigger();
    EXPECT_TRUE(descOn->isChecked()) << "Qt unchecked the item by itself";
    QMSG msg{};
    ASSERT_TRUE(queued(menuWindow, PMM_MENUSELECT, &msg));
    EXPECT_EQ(SHORT1FROMMP(msg.mp1), kCmdDescOn);
    ASSERT_TRUE(pumpUntil([&] { return clientGot(WM_COMMAND, kCmdDescOn); }));

    menuItem("&Pirate\t Alt-P")
        ->trigger();  // disabled in the model: Qt would not offer it, nor does the model act
    // There is no event to wait for when nothing should happen, so the queue is emptied before the
    // recording is searched.
    thread.pumpPending();
    EXPECT_FALSE(clientGot(WM_COMMAND, kCmdPirate));
}

TEST_F(UserInput, MovingAndSizingTheWindowIsReported)
{
    QWidget* shown = widgetOf(frame);
    LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // setGeometry takes the inner rectangle, without the window manager's frame; frameGeometry
    // below gives the outer one.
    shown->setGeometry(QRect(150, 60, 500, 350));
    // The model's rectangle is the outer one, the window manager's frame included.
    const QRect outer = shown->frameGeometry();
    const QMargins margins = shown->windowHandle()->frameMargins();
    SWP swp{};
    // Fills swp on each try, so a failed wait prints the last rectangle the model had.
    auto modelIs = [&](LONG x, LONG y, LONG cx, LONG cy) {
        WinQueryWindowPos(frame, &swp);
        return swp.x == x && swp.y == y && swp.cx == cx && swp.cy == cy;
    };
    ASSERT_TRUE(pumpUntil([&] {
        // Qt measures y down to the top edge, the model up to the bottom edge. On a screen 768
        // high and without frame margins, y 60 and height 350 give 768 - 60 - 350 = 358.
        return modelIs(outer.x(), screenCy - outer.y() - outer.height(), outer.width(), outer.height());
    })) << swp.x
        << "," << swp.y << " " << swp.cx << "x" << swp.cy;
    EXPECT_EQ(shown->geometry(), QRect(150, 60, 500, 350)) << "the model's steps were drawn back";

    // The client follows the frame's new size in both, inside the frame's margins.
    SWP client{};
    // The local SWP hides the member of the same name, hence this->client for the window.
    WinQueryWindowPos(this->client, &client);
    EXPECT_EQ(widgetOf(this->client)->size(), QSize(client.cx, client.cy));
    EXPECT_EQ(client.cx, 500);
    // The model places the client within the outer frame, so its x is the left margin. The
    // widget's parent begins at the inner edge, so the same client is at 0 there.
    EXPECT_EQ(client.x, margins.left());
    const QRect drawn = widgetOf(this->client)->geometry();
    EXPECT_EQ(drawn.left(), 0) << "drawn from the frame's inner edge";
    // QRect's bottom is the last row inside it, so a height of 350 ends at 349.
    EXPECT_EQ(drawn.bottom(), shown->height() - 1) << "down to the frame's inner edge";
}

TEST_F(UserInput, MinimisingAndMaximisingAreReported)
{
    QWidget* shown = widgetOf(frame);
    shown->showMaximized();
    SWP swp{};
    ASSERT_TRUE(pumpUntil([&] { return WinQueryWindowPos(frame, &swp) && (swp.fl & SWP_MAXIMIZE); }));
    shown->showNormal();
    ASSERT_TRUE(pumpUntil([&] { return WinQueryWindowPos(frame, &swp) && !(swp.fl & SWP_MAXIMIZE); }));
    // The size given to makeFrame must come back after restoring.
    EXPECT_EQ(swp.cx, 400);
    EXPECT_EQ(swp.cy, 300);
}

TEST_F(UserInput, PointerMovesArriveInTheWindowsOwnCoordinates)
{
    HWND ok = control(BS_PUSHBUTTON, "~OK", DID_OK);
    QWidget* shown = widgetOf(ok);
    QPoint at(7, 5);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), shown->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(shown, &move);
    QMSG msg{};
    ASSERT_TRUE(queued(ok, WM_MOUSEMOVE, &msg));
    EXPECT_EQ(SHORT1FROMMP(msg.mp1), 7);
    // Qt counts rows down from the top, the model up from the bottom, both from 0: in a button 24
    // high, Qt's row 5 is the model's row 18.
    EXPECT_EQ(SHORT2FROMMP(msg.mp1), 24 - 1 - 5);
    // Qt passes a mouse event that a widget does not accept on to its parent, which would report
    // the move again.
    EXPECT_FALSE(queued(client, WM_MOUSEMOVE)) << "the move was reported twice, once to the parent";
}

TEST_F(UserInput, F1OnAHighlightedItemAsksForItsHelpAndClosesTheMenu)
{
    QAction* add = menuItem("&Add...\tCtrl Ins");
    ASSERT_NE(add, nullptr);
    QMenu* dropDown = menuBar()->actions()[0]->menu();
    // Activating the head opens its drop-down, which must be visible before an item in it is
    // highlighted and F1 is sent to it.
    menuBar()->setActiveAction(menuBar()->actions()[0]);
    ASSERT_TRUE(pumpUntil([&] { return dropDown->isVisible(); }));
    dropDown->setActiveAction(add);
    press(*dropDown, Qt::Key_F1, Qt::NoModifier, QString());

    QMSG msg{};
    ASSERT_TRUE(queued(WinWindowFromID(frame, FID_MENU), PMM_MENUHELP, &msg));
    EXPECT_EQ(SHORT1FROMMP(msg.mp1), kCmdAdd);
    EXPECT_FALSE(dropDown->isVisible()) << "the help window would open under the menu";
    EXPECT_FALSE(queued(WinWindowFromID(frame, FID_MENU), PMM_MENUSELECT)) << "F1 chose the item";
}

TEST_F(UserInput, ClicksInsideAGroupBoxReachItsControls)
{
    HWND group = WinCreateWindow(client, WC_STATIC, "Native", WS_VISIBLE | SS_GROUPBOX, 5, 5, 200, 120,
                                 client, HWND_TOP, 20, nullptr, nullptr);
    // HWND_BOTTOM puts the button below the group box, the order in which the box could take its
    // clicks.
    HWND radio = WinCreateWindow(client, WC_BUTTON, "DOS", WS_VISIBLE | BS_AUTORADIOBUTTON, 20, 20, 100, 24,
                                 client, HWND_BOTTOM, 21, nullptr, nullptr);
    ASSERT_TRUE(group && radio);
    QWidget* radioShown = widgetOf(radio);
    QWidget* clientShown = widgetOf(client);
    const QPoint inside = radioShown->geometry().center();
    ASSERT_TRUE(widgetOf(group)->geometry().contains(inside)) << "the group box lies over the button";
    // Both widgets are children of the client, so one point serves for both. childAt would return
    // the group box, which lies on top, if it took the mouse.
    EXPECT_EQ(clientShown->childAt(inside), radioShown);
}
