// The help window's text view in Qt: the wheel, the scroll bar and a click
// on a link are posted to the model, which scrolls or follows; Qt shows where
// the model scrolled to.
#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/pm/help/help_text_view.h"
#include "platform/qt/font_mapping.h"
#include "platform/qt/help_text_widgets.h"
#include "tests/platform/qt/qt_session.h"
#include "tests/support/message_recorder.h"

using testing_support::MessageRecorder;
using testing_support::RecordedMessage;

namespace {

// The tests send synthetic wheel, mouse and scroll bar input to the Qt widget and compare the
// result with a snapshot of the model window behind it. Input only posts a message, so a test
// first sees the model unchanged and then pumps until it has moved. Messages sent with WinSendMsg
// reach the model at once, though the scroll bar may need pumping to catch up. Followed links are
// reported to the client window, whose recorder keeps them for comparison.
constexpr USHORT kViewId = 100;

class HelpTextWidget : public qt_testing::QtSession {
protected:
    // The client window holds this object's address in QWL_USER, so it must outlive the frame,
    // which TearDown destroys.
    MessageRecorder recorder;
    HWND frame = 0;
    HWND client = 0;
    HWND view = 0;
    pmqt::ModelHelpText* shown = nullptr;
    pm::HelpPage page;

    void SetUp() override
    {
        QtSession::SetUp();
        // The class has to be registered before makeFrame creates a client of it.
        MessageRecorder::registerClass(thread.hab());
        frame = makeFrame("Help", 100, 100, 400, 300, &client, MessageRecorder::kClassName);
        WinSetWindowPtr(client, QWL_USER, &recorder);
        // Other messages to the client are left out, so a test can compare the whole recorded list
        // with a single WM_CONTROL.
        recorder.only({WM_CONTROL});
        pm::registerHelpTextClass();
        view = WinCreateWindow(client, pm::WC_HELPTEXT, "", WS_VISIBLE | WS_TABSTOP, 10, 10, 300, 160, client,
                               HWND_TOP, kViewId, nullptr, nullptr);
        // Gives null if the window has no widget or one of another class; the tests use this
        // pointer unchecked afterwards.
        shown = dynamic_cast<pmqt::ModelHelpText*>(widgetOf(view));
        ASSERT_NE(shown, nullptr);
        // A panel far longer than the view, two links at its end.
        page.heading = "Keys";
        for (int i = 0; i < 30; ++i)
            page.text += "A line of the panel.\n\n";
        page.linksHeading = "See also:";
        // Topic number, then the text shown. Links are addressed by position, so link 1 is topic
        // 4000.
        page.links = {{4002, "Using help"}, {4000, "Brinekeg"}};
        WinSendMsg(view, pm::HTM_SETPAGE, MPFROMP(&page), 0);
    }

    void TearDown() override { WinDestroyWindow(frame); }

    pm::HelpTextSnapshot model() const { return pm::helpTextSnapshotOf(view); }

    QScrollBar* bar() const { return shown->findChild<QScrollBar*>(); }

    // Qt counts wheel turns in eighths of a degree: 120 is one notch of 15 degrees, and a negative
    // value turns towards the user.
    void wheel(int degreesEighths)
    {
        const QPointF at(50, 50);
        QWheelEvent event(at, shown->mapToGlobal(at), QPoint(), QPoint(0, degreesEighths), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(shown, &event);
    }

    void click(QPoint at)
    {
        const QPointF point(at);
        QMouseEvent press(QEvent::MouseButtonPress, point, shown->mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(shown, &press);
        // By the time of the release no button is held any more, hence NoButton as the state
        // beside LeftButton as the cause.
        QMouseEvent release(QEvent::MouseButtonRelease, point, shown->mapToGlobal(point), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(shown, &release);
    }

    // The middle of the first line of link `index`, in the widget.
    QPoint pointOnLink(SHORT index) const
    {
        // Layout positions count from the top of the page, so the scroll offset is taken off: a
        // line at y 500, 16 high, with top at 400 gives 108 plus the margin. The link must already
        // be scrolled into view, or the point falls outside the widget. An unknown index gives the
        // point (0, 0).
        const pm::HelpTextSnapshot now = model();
        for (const pm::HelpTextLine& line : now.layout.lines)
            if (line.kind == pm::HelpLineKind::Link && line.link == index)
                return QPoint(pm::helpTextMargin + line.x + 3,
                              pm::helpTextMargin + line.y - now.top + line.height / 2);
        return {};
    }
};

}  // namespace

TEST_F(HelpTextWidget, TheWheelScrollsThroughTheModel)
{
    ASSERT_GT(model().maxTop, 0);
    EXPECT_TRUE(bar()->isVisible()) << "a page longer than the view has a scroll bar";
    wheel(-120);  // one notch towards the user: down the page
    EXPECT_EQ(model().top, 0) << "Qt scrolled by itself";
    ASSERT_TRUE(pumpUntil([&] { return model().top > 0; }));
    // Measured from the view's own font, so the expected distance holds whatever font this system
    // supplies.
    const int line = QFontMetrics(pmqt::QtFont(pm::helpTextFont)).height();
    EXPECT_EQ(model().top, 3 * line) << "three lines a notch";
    EXPECT_EQ(bar()->value(), model().top) << "the bar shows where the model is";
    // Two notches ask for six lines up from only three down, so the model has to stop at 0.
    wheel(240);
    ASSERT_TRUE(pumpUntil([&] { return model().top == 0; })) << "not above the top";
}

TEST_F(HelpTextWidget, TheScrollBarScrollsToTheEndAndNoFurther)
{
    bar()->triggerAction(QAbstractSlider::SliderToMaximum);
    ASSERT_TRUE(pumpUntil([&] { return model().top > 0; }));
    const pm::HelpTextSnapshot end = model();
    EXPECT_EQ(end.top, end.maxTop);
    const pm::HelpTextLine& last = end.layout.lines.back();
    EXPECT_LE(last.y + last.height, end.top + end.viewHeight) << "the last line is in view";
    EXPECT_EQ(last.kind, pm::HelpLineKind::Link);
}

TEST_F(HelpTextWidget, AClickOnALinkFollowsItAndAClickBesideFollowsNothing)
{
    // The links are at the end of the page and can be clicked only once the view is there; waiting
    // for the bar makes sure Qt has caught up.
    WinSendMsg(view, pm::HTM_SETTOP, MPFROMLONG(static_cast<ULONG>(model().maxTop)), 0);
    ASSERT_TRUE(pumpUntil([&] { return bar()->value() == model().maxTop; }));
    click(QPoint(shown->width() / 2, pm::helpTextMargin + 2));  // text, not a link
    // Checked without pumping: a posted message would still be in the queue.
    EXPECT_FALSE(queued(view, PMM_USERITEM)) << "a click beside the links";
    click(pointOnLink(1));
    QMSG msg{};
    ASSERT_TRUE(queued(view, PMM_USERITEM, &msg));
    // The posted message carries the link's index; the model turns it into topic 4000 for the
    // client.
    EXPECT_EQ(msg.mp1, MPFROMSHORT(1));
    ASSERT_TRUE(pumpUntil([&] { return !recorder.messages().empty(); }));
    EXPECT_EQ(recorder.messages(),
              (std::vector<RecordedMessage>{{client, WM_CONTROL, MPFROM2SHORT(kViewId, pm::HTN_FOLLOW),
                                             MPFROMSHORT(4000)}}));
    // Following a link also makes it the current one.
    EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(view, pm::HTM_QUERYLINK, 0, 0))), 1);
}

TEST_F(HelpTextWidget, AScreenReaderHearsTheHeadingOrTheCurrentLink)
{
    EXPECT_EQ(shown->accessibleName(), "Keys");
    EXPECT_TRUE(shown->accessibleDescription().startsWith("A line of the panel."));
    WinSendMsg(view, pm::HTM_SETLINK, MPFROMSHORT(0), 0);
    EXPECT_EQ(shown->accessibleName(), "Link: Using help");
    // As a USHORT, -1 is 0xFFFF, which leaves no link current, so the name falls back to the
    // heading.
    WinSendMsg(view, pm::HTM_SETLINK, MPFROMSHORT(static_cast<USHORT>(-1)), 0);
    EXPECT_EQ(shown->accessibleName(), "Keys");
}
