// Drop-down combo boxes in Qt: the QComboBox along the top of the model's
// rectangle shows the model's items and selection, a choice is posted and
// applied by the model, and the open list keeps its own keys.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

#include "platform/qt/combo_box_widgets.h"
#include "platform/qt/user_input.h"
#include "tests/platform/qt/qt_session.h"
#include "tests/support/message_recorder.h"

using testing_support::MessageRecorder;
using testing_support::RecordedMessage;

namespace {

// Puts one drop-down combo box in a recorded client window and checks that its Qt widget and the
// model agree in both directions. The tests change the model with list messages and read the
// QComboBox, or act on the QComboBox and pump until the model has taken the choice. The client
// owns the combo box, so the recorder hears its notices and the keys it passes on. The recorder's
// class must be registered before the frame is made with it.
class ComboBoxWidget : public qt_testing::QtSession {
protected:
    MessageRecorder recorder;
    HWND frame = 0;
    HWND client = 0;
    HWND combo = 0;
    pmqt::ModelComboBox* shown = nullptr;

    void SetUp() override
    {
        QtSession::SetUp();
        MessageRecorder::registerClass(thread.hab());
        frame = makeFrame("Combo", 100, 100, 400, 300, &client, MessageRecorder::kClassName);
        // makeFrame creates this client, not the recorder, so the recorder is attached to it by
        // hand.
        WinSetWindowPtr(client, QWL_USER, &recorder);
        recorder.only({WM_CONTROL, WM_CHAR});
        combo = WinCreateWindow(client, WC_COMBOBOX, "",
                                CBS_DROPDOWNLIST | CBS_COMPATIBLE | WS_VISIBLE | WS_TABSTOP, 14, 70, 147, 75,
                                client, HWND_BOTTOM, 209, nullptr, nullptr);
        shown = dynamic_cast<pmqt::ModelComboBox*>(widgetOf(combo));
        ASSERT_NE(shown, nullptr);
        for (const char* name : {"Unknown", "Adventure", "Arcade"})
            WinSendMsg(combo, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(name));
    }

    void TearDown() override { WinDestroyWindow(frame); }

    SHORT selection() const
    {
        // The cast to SHORT makes "no selection" come out as -1 rather than 65,535.
        return static_cast<SHORT>(SHORT1FROMMR(
            WinSendMsg(combo, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0)));
    }
};

}  // namespace

TEST_F(ComboBoxWidget, TheFieldIsTheTopLineAndShowsTheModelsSelection)
{
    QComboBox& field = shown->field();
    ASSERT_EQ(field.count(), 3);
    EXPECT_EQ(field.itemText(1), "Adventure");
    EXPECT_EQ(field.currentIndex(), -1) << "nothing selected yet";
    WinSendMsg(combo, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
    EXPECT_EQ(field.currentIndex(), 2);
    // The new first item moves "Arcade" from index 2 to 3, which is why the text is compared below
    // and not the index.
    WinSendMsg(combo, LM_INSERTITEM, MPFROMSHORT(0), MPFROMP("First"));
    EXPECT_EQ(field.count(), 4);
    EXPECT_EQ(field.currentText(), "Arcade") << "the selection follows its item";

    SWP c;
    WinQueryWindowPos(client, &c);
    // The model counts y from the bottom and Qt from the top. The box starts 70 above the client's
    // bottom and is 75 high, so its top edge is 145 short of the client's height.
    EXPECT_EQ(shown->geometry(), QRect(14, c.cy - 70 - 75, 147, 75)) << "the whole rectangle, list included";
    EXPECT_EQ(field.geometry().top(), 0);
    EXPECT_LT(field.height(), shown->height()) << "the field is one line at the top";
    EXPECT_FALSE(shown->mask().contains(QPoint(5, shown->height() - 5)))
        << "below the field the pointer passes";
    EXPECT_TRUE(shown->mask().contains(QPoint(5, field.height() / 2)));
}

TEST_F(ComboBoxWidget, AChoiceIsPostedAndTheModelSelects)
{
    QComboBox& field = shown->field();
    WinSendMsg(combo, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    recorder.clear();
    // What Qt does when the user picks "Arcade" from the open list.
    field.setCurrentIndex(2);
    // Changing the index alone is not a user's choice; this signal announces one.
    emit field.activated(2);
    EXPECT_EQ(field.currentIndex(), 0)
        << "Qt keeps showing the model's choice until the model takes the new one";
    QMSG msg{};
    // The message is looked at but stays in the queue: the model still has to receive it while
    // pumping below.
    ASSERT_TRUE(queued(combo, PMM_USERITEM, &msg));
    EXPECT_EQ(SHORT1FROMMP(msg.mp1), 2);
    ASSERT_TRUE(pumpUntil([&] { return selection() == 2; }));
    EXPECT_EQ(field.currentIndex(), 2);
    // Exactly one notice: showing the model's new selection in the QComboBox must not come back as
    // a second choice.
    EXPECT_EQ(recorder.messages(),
              (std::vector<RecordedMessage>{
                  {client, WM_CONTROL, MPFROM2SHORT(209, CBN_LBSELECT), MPFROMHWND(combo)}}));
}

TEST_F(ComboBoxWidget, TheOpenListKeepsItsKeys)
{
    QComboBox& field = shown->field();
    WinSetFocus(HWND_DESKTOP, combo);
    field.showPopup();
    QWidget* list = field.view();
    ASSERT_TRUE(pumpUntil([&] { return list->isVisible(); }));
    EXPECT_TRUE(pmqt::isMenuWidget(list));
    recorder.clear();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(list, &escape);
    // Runs whatever the key may have posted; without this an empty recorder would prove nothing.
    thread.pumpPending();
    EXPECT_TRUE(recorder.messages().empty()) << "Escape closed the list, not the dialog";
    EXPECT_FALSE(pmqt::isMenuWidget(&field)) << "the closed field's keys are the model's";
    field.hidePopup();
}
