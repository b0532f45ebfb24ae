// List boxes in Qt: the list widget shows the model's items and selection;
// clicks and double clicks are posted and the model selects and tells its owner.
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

#include "platform/qt/list_box_widgets.h"
#include "tests/platform/qt/qt_session.h"
#include "tests/support/message_recorder.h"

using testing_support::MessageRecorder;
using testing_support::RecordedMessage;

namespace {

// This fixture puts a three-item list box into a client window that records what the list tells
// its owner. The tests work the list from both ends, with window messages to the model and with
// made-up Qt mouse events to the widget. They read the outcome with selection() on the model's
// side and qtSelection() on Qt's.
class ListBoxWidget : public qt_testing::QtSession {
protected:
    MessageRecorder recorder;
    HWND frame = 0;
    HWND client = 0;
    HWND list = 0;
    pmqt::ModelListBox* shown = nullptr;

    void SetUp() override
    {
        QtSession::SetUp();
        MessageRecorder::registerClass(thread.hab());
        frame = makeFrame("List", 100, 100, 400, 300, &client, MessageRecorder::kClassName);
        // The client now holds a pointer to a member of this fixture, so the window has to go
        // before the recorder does. TearDown sees to that by destroying the frame while the
        // fixture's members still exist.
        WinSetWindowPtr(client, QWL_USER, &recorder);
        // The click test compares the whole record with exactly two notifications, so other
        // messages to the client must stay out of it.
        recorder.only({WM_CONTROL});
        list = WinCreateWindow(client, WC_LISTBOX, "", LS_NOADJUSTPOS | WS_VISIBLE | WS_TABSTOP, 20, 60, 200,
                               120, client, HWND_BOTTOM, 503, nullptr, nullptr);
        shown = dynamic_cast<pmqt::ModelListBox*>(widgetOf(list));
        ASSERT_NE(shown, nullptr);
        // LIT_END appends, so Admiral, Captain and Rental become rows 0, 1 and 2, the numbers the
        // tests use.
        for (const char* name : {"Admiral", "Captain", "Rental"})
            WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(name));
    }

    void TearDown() override { WinDestroyWindow(frame); }

    // Asks the model, not the widget. The cast to SHORT restores the sign, so that the negative
    // LIT_NONE is not read as a large row number.
    SHORT selection() const
    {
        return static_cast<SHORT>(SHORT1FROMMR(
            WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0)));
    }

    // Reads Qt's side alone. A vector tells no selection from one row, and would also show a
    // second row selected by mistake.
    std::vector<int> qtSelection() const
    {
        std::vector<int> rows;
        for (QListWidgetItem* item : shown->selectedItems())
            rows.push_back(shown->row(item));
        return rows;
    }

    // An item view takes its mouse events on the viewport, and visualItemRect gives viewport
    // coordinates, so both belong together. The row must exist. On a release the set of held
    // buttons no longer includes the left one, hence the two button arguments. sendEvent returns
    // after the widget has handled the event.
    void mouse(QEvent::Type type, int row)
    {
        QWidget* viewport = shown->viewport();
        const QPoint at = shown->visualItemRect(shown->item(row)).center();
        QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    // The notification expected from the list: its id in the low half of mp1, the code in the high
    // half, its handle in mp2. The 503 must match the id given to WinCreateWindow in SetUp.
    RecordedMessage told(USHORT code) const
    {
        return {client, WM_CONTROL, MPFROM2SHORT(503, code), MPFROMHWND(list)};
    }
};

}  // namespace

TEST_F(ListBoxWidget, TheListShowsTheModelsItemsAndSelection)
{
    ASSERT_EQ(shown->count(), 3);
    EXPECT_EQ(shown->item(2)->text(), "Rental");
    EXPECT_TRUE(qtSelection().empty());
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    EXPECT_EQ(qtSelection(), std::vector<int>{1});
    // Byte 0x94 is ö in code page 437, so this also checks the conversion on the way to Qt. The
    // escape ends at the s, which is no hex digit.
    WinSendMsg(list, LM_SETITEMTEXT, MPFROMSHORT(1), MPFROMP("Bo\x94sun"));
    EXPECT_EQ(shown->item(1)->text(), QString::fromUtf8("Boösun"));
    EXPECT_EQ(qtSelection(), std::vector<int>{1});
    // Rental moves up into row 1 here, but the selection must not pass to it: it goes with the
    // deleted item.
    WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(1), 0);
    EXPECT_EQ(shown->count(), 2);
    EXPECT_TRUE(qtSelection().empty());
    WinEnableWindow(list, FALSE);
    EXPECT_FALSE(shown->isEnabled());
}

TEST_F(ListBoxWidget, ClicksArePostedAndTheModelSelects)
{
    mouse(QEvent::MouseButtonPress, 2);
    mouse(QEvent::MouseButtonRelease, 2);
    EXPECT_TRUE(qtSelection().empty()) << "Qt selected by itself";
    QMSG msg{};
    // The look leaves the message in the queue, so the pumping below can still dispatch it and let
    // the model select row 2.
    ASSERT_TRUE(queued(list, PMM_USERITEM, &msg));
    EXPECT_EQ(msg.mp1, MPFROMSHORT(2));
    EXPECT_EQ(msg.mp2, MPFROMSHORT(0));
    ASSERT_TRUE(pumpUntil([&] { return selection() == 2; }));
    EXPECT_EQ(qtSelection(), std::vector<int>{2});

    // Drops what the first click told the owner, so the count of two below covers the double click
    // alone.
    recorder.clear();
    // A double click reaches a widget as press, release, double click, release. The first press
    // brings LN_SELECT and the double click LN_ENTER.
    mouse(QEvent::MouseButtonPress, 0);
    mouse(QEvent::MouseButtonRelease, 0);
    mouse(QEvent::MouseButtonDblClick, 0);
    mouse(QEvent::MouseButtonRelease, 0);
    ASSERT_TRUE(pumpUntil([&] { return recorder.messages().size() == 2; }));
    EXPECT_EQ(recorder.messages(), (std::vector<RecordedMessage>{told(LN_SELECT), told(LN_ENTER)}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), list) << "a click gives the list the focus";
}

namespace {

struct HeightCase {
    const char* name;
    ULONG style;
    bool fitted;  // made as high as whole items
};

}  // namespace

// A list box is made as high as a whole number of its items, its top edge
// kept, so none shows by half at the bottom; LS_NOADJUSTPOS keeps the height given.
TEST_F(ListBoxWidget, AListShowsWholeItemsUnlessItsStyleKeepsItsHeight)
{
    const HeightCase cases[] = {
        {"fitted", 0, true},
        {"LS_NOADJUSTPOS", LS_NOADJUSTPOS, false},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LONG given = 97;  // not a whole number of items in any font here
        HWND made = WinCreateWindow(client, WC_LISTBOX, "", c.style | WS_VISIBLE, 240, 40, 120, given, client,
                                    HWND_BOTTOM, 504, nullptr, nullptr);
        for (const char* name : {"3\xab\" DD", "3\xab\" HD", "5\xac\" DD", "5\xac\" HD", "CD-ROM", "Zip", "Tape"})
            WinSendMsg(made, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(name));
        backend().flush();
        QApplication::processEvents();
        SWP pos{};
        WinQueryWindowPos(made, &pos);
        // Window positions count upwards from the bottom, so y + cy is the top edge: 40 + 97 =
        // 137. When the list loses height, its y must grow by the same amount.
        EXPECT_EQ(pos.y + pos.cy, 40 + given) << "the top edge stays";
        auto* widget = dynamic_cast<pmqt::ModelListBox*>(widgetOf(made));
        ASSERT_NE(widget, nullptr);
        const int rowHeight = widget->visualItemRect(widget->item(0)).height();
        ASSERT_GT(rowHeight, 0);
        // Rows are laid out in the viewport, which leaves out the widget's border, so the
        // remainder is taken from this height and not from pos.cy.
        const int room = widget->viewport()->height();
        if (c.fitted) {
            EXPECT_LT(pos.cy, given);
            EXPECT_EQ(room % rowHeight, 0) << room << " for items of " << rowHeight;
            // A height of 0 would also leave no remainder, so at least one whole row is asked for.
            EXPECT_GE(room / rowHeight, 1);
        } else {
            EXPECT_EQ(pos.cy, given);
        }
        WinDestroyWindow(made);
    }
}
