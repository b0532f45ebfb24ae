// Spin buttons in Qt: the field shows the model's text, the arrows are
// enabled while the model's value can move, and a click on an arrow or the
// wheel is posted to the model, which steps.
#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>

#include "platform/qt/spin_button_widgets.h"
#include "tests/platform/qt/qt_session.h"

namespace {

class SpinButtonWidget : public qt_testing::QtSession {
protected:
    HWND frame = 0;
    HWND client = 0;
    HWND spin = 0;
    // Owned by the back end and valid while the spin button's window exists; the fixture never
    // deletes it.
    pmqt::ModelSpinButton* shown = nullptr;

    void SetUp() override
    {
        QtSession::SetUp();
        frame = makeFrame("Spin", 100, 100, 400, 200, &client);
        spin =
            WinCreateWindow(client, WC_SPINBUTTON, "", SPBS_MASTER | SPBS_READONLY | WS_VISIBLE | WS_TABSTOP,
                            20, 20, 90, 24, client, HWND_BOTTOM, 208, nullptr, nullptr);
        shown = dynamic_cast<pmqt::ModelSpinButton*>(widgetOf(spin));
        ASSERT_NE(shown, nullptr);
    }

    void TearDown() override { WinDestroyWindow(frame); }

    QString text() const { return shown->shownText(); }

    LONG value() const
    {
        // Starts outside the 0 to 99 range the tests use, so a query that writes nothing cannot
        // pass for a real value.
        LONG v = -1;
        WinSendMsg(spin, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
        return v;
    }

    // Where the style draws an arrow of this spin box.
    QPoint arrow(QStyle::SubControl which) const
    {
        // Describes the spin box to the style so that clicks land where this style puts the
        // arrows; fixed coordinates would break with another style. initFrom supplies the widget's
        // real rectangle.
        QStyleOptionSpinBox option;
        option.initFrom(shown);
        option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown |
                             QStyle::SC_SpinBoxEditField;
        option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
        // Both arrows are marked as enabled whatever the model says, since the option serves to
        // find their place and not to tell their state.
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        option.frame = true;
        return shown->style()->subControlRect(QStyle::CC_SpinBox, &option, which, shown).center();
    }

    // Sends the press and the release straight to the widget, with no pumping between or after, so
    // a caller can look at the queue before the model acts.
    void click(QPoint at)
    {
        const QPointF global = shown->mapToGlobal(QPointF(at));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(shown, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(shown, &release);
    }
};

}  // namespace

TEST_F(SpinButtonWidget, TheFieldShowsTheModelsValueOrText)
{
    // The upper limit goes first and the lower one second.
    WinSendMsg(spin, SPBM_SETLIMITS, MPFROMLONG(99), MPFROMLONG(0));
    WinSendMsg(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(7), 0);
    EXPECT_EQ(text(), "7");
    EXPECT_TRUE(shown->fieldReadOnly());
    EXPECT_EQ(shown->arrowsEnabled(), QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled);
    WinSendMsg(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(99), 0);
    // At 99 there is nothing above, so the up arrow goes off and the down arrow stays on.
    EXPECT_EQ(shown->arrowsEnabled(), QAbstractSpinBox::StepDownEnabled) << "no further than the top";

    const char* protections[] = {"Unknown", "None", "Protected", "Cracked"};
    // With an array the value becomes an index into it. The 99 from before does not carry over:
    // the field starts at index 0, "Unknown", and index 3 is the last of the four, "Cracked".
    WinSendMsg(spin, SPBM_SETARRAY, MPFROMP(protections), MPFROMLONG(4));
    EXPECT_EQ(text(), "Unknown");
    EXPECT_EQ(shown->arrowsEnabled(), QAbstractSpinBox::StepUpEnabled) << "no further than the first";
    WinSendMsg(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(3), 0);
    EXPECT_EQ(text(), "Cracked");
}

TEST_F(SpinButtonWidget, ArrowsAndTheWheelArePostedAndTheModelSteps)
{
    WinSendMsg(spin, SPBM_SETLIMITS, MPFROMLONG(99), MPFROMLONG(0));
    click(arrow(QStyle::SC_SpinBoxUp));
    QMSG msg{};
    ASSERT_TRUE(queued(spin, PMM_USERSPIN, &msg));
    // TRUE in mp1 asks for a step up.
    EXPECT_EQ(msg.mp1, MPFROMLONG(TRUE));
    // The message is still in the queue, so the field must show the old value until the pump below
    // lets the model step.
    EXPECT_EQ(text(), "0") << "Qt stepped by itself";
    ASSERT_TRUE(pumpUntil([&] { return value() == 1; }));
    EXPECT_EQ(text(), "1");

    click(arrow(QStyle::SC_SpinBoxDown));
    ASSERT_TRUE(pumpUntil([&] { return value() == 0; }));
    click(arrow(QStyle::SC_SpinBoxDown));  // at the bottom: the arrow is off
    // No change is expected, so there is no condition to wait for: this handles what is pending,
    // and a step wrongly posted would show in the value.
    thread.pumpPending();
    EXPECT_EQ(value(), 0);

    WinSetFocus(HWND_DESKTOP, spin);
    const QPoint middle = shown->rect().center();
    // Qt counts the wheel in eighths of a degree, and 120 is one notch of a common mouse, 15
    // degrees. One notch away from the user must give one step up, from 0 to 1.
    QWheelEvent wheel(QPointF(middle), shown->mapToGlobal(QPointF(middle)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(shown, &wheel);
    ASSERT_TRUE(pumpUntil([&] { return value() == 1; }));
    EXPECT_EQ(text(), "1");
}
