// Entry fields in Qt: the line edit shows the model's text, cursor and
// selection, its frame lies outside the model's rectangle, and what the user
// does reaches the model as messages that the model applies.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>


#include <QLineEdit>
#include <QMouseEvent>

#include "platform/qt/entry_field_widgets.h"
#include "tests/platform/qt/qt_session.h"
#include "tests/support/bell_counter.h"

using testing_support::BellCounter;

namespace {

// Fixture for tests that watch two sides of one entry field: the model, reached through its window
// handle and messages, and the Qt widget that shows it. A Qt event is delivered before the helper
// returns, but the edit it asks for waits in the message queue. Tests can therefore check that the
// widget is still unchanged, then pump and check the result.
class EntryFieldWidget : public qt_testing::QtSession {
protected:
    HWND frame = 0;
    HWND client = 0;

    void SetUp() override
    {
        QtSession::SetUp();
        frame = makeFrame("Entry", 100, 100, 500, 300, &client);
        // A fatal failure here makes googletest skip the test body, so no test creates a field
        // under a null client.
        ASSERT_NE(client, 0u);
    }

    // Destroying the frame also destroys its client and the fields created in it, so tests need
    // not destroy their own.
    void TearDown() override { WinDestroyWindow(frame); }

    // The new field takes the focus, which selects all its text. Tests that need a plain cursor
    // must send EM_SETSEL first, or typing would replace the text. The geometry test repeats the
    // x, width and height given here.
    HWND field(PCSZ text = "", ULONG style = ES_AUTOSCROLL | ES_MARGIN, LONG y = 100)
    {
        HWND hwnd = WinCreateWindow(client, WC_ENTRYFIELD, text, WS_VISIBLE | WS_TABSTOP | style, 50, y, 271,
                                    14, client, HWND_BOTTOM, 201, nullptr, nullptr);
        WinSetFocus(HWND_DESKTOP, hwnd);
        return hwnd;
    }

    pmqt::ModelEntryField* shown(HWND hwnd) { return dynamic_cast<pmqt::ModelEntryField*>(widgetOf(hwnd)); }

    // Returns code page bytes, not UTF-8, so expected values are written in code page 437. Text
    // beyond 127 bytes would be cut to leave room for the terminator.
    static std::string modelText(HWND hwnd)
    {
        char buffer[128];
        WinQueryWindowText(hwnd, sizeof buffer, buffer);
        return buffer;
    }

    static void key(QWidget& widget, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
        QApplication::sendEvent(&widget, &press);
    }

    // The buttons argument is the state after the event, so a release reports none held.
    static void mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    // The middle of the gap before character `index`.
    static QPoint before(pmqt::ModelEntryField& edit, int index)
    {
        // Scans from the left and takes the first pixel that Qt maps to `index`. If none does, the
        // last pixel of the widget is used.
        for (int x = 0; x < edit.width(); ++x)
            if (edit.cursorPositionAt(QPoint(x, edit.height() / 2)) == index)
                return QPoint(x, edit.height() / 2);
        return QPoint(edit.width() - 1, edit.height() / 2);
    }
};

}  // namespace

TEST_F(EntryFieldWidget, TheLineEditShowsTheModelsTextCursorAndSelection)
{
    // The literal is split because a hex escape takes in all hex digits that follow: "\x81be"
    // would be read as one number.
    HWND hwnd = field("Half \xAB and \x81"
                      "ber");
    pmqt::ModelEntryField* edit = shown(hwnd);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString::fromUtf8("Half ½ and über"));
    EXPECT_EQ(edit->selectedText(), edit->text()) << "the focus selected it all";

    // The ends are given in reverse on purpose. Positions 2 to 7 cover five characters, with ½
    // counting as one.
    WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT(7, 2), 0);
    EXPECT_EQ(edit->selectionStart(), 2);
    EXPECT_EQ(edit->selectedText(), QString::fromUtf8("lf ½ "));
    EXPECT_EQ(edit->cursorPosition(), 2) << "the cursor is the model's, at the selection's start";

    WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT(4, 4), 0);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->cursorPosition(), 4);

    WinSetWindowText(hwnd, "Treasure");
    EXPECT_EQ(edit->text(), "Treasure");
    EXPECT_FALSE(edit->isReadOnly());
    HWND fixed = field("fixed", ES_READONLY, 60);
    EXPECT_TRUE(shown(fixed)->isReadOnly());
    EXPECT_FALSE(shown(fixed)->hasFrame());
}

TEST_F(EntryFieldWidget, TheMarginIsDrawnAroundTheModelsRectangle)
{
    HWND framed = field("", ES_AUTOSCROLL | ES_MARGIN, 100);
    HWND bare = field("", ES_AUTOSCROLL, 60);
    SWP c;
    WinQueryWindowPos(client, &c);
    // Presentation Manager measures y upwards from the client's bottom edge and Qt downwards from
    // the top, so the top is the client height minus y minus the field height.
    const QRect modelRect(50, c.cy - 100 - 14, 271, 14);
    EXPECT_TRUE(shown(framed)->hasFrame());
    EXPECT_EQ(shown(framed)->fieldRect(), modelRect);
    const QRect outer = shown(framed)->geometry();
    EXPECT_TRUE(outer.contains(modelRect) && outer != modelRect) << "the frame lies outside";
    EXPECT_EQ(outer.center(), modelRect.center());
    EXPECT_EQ(shown(bare)->geometry(), QRect(50, c.cy - 60 - 14, 271, 14));

    // Moved by the program (the mirror places it again): the frame follows.
    WinSetWindowPos(framed, 0, 20, 30, 0, 0, SWP_MOVE);
    // SWP_MOVE alone ignores the zero width and height in the call, so the size stays 271 by 14.
    const QRect moved(20, c.cy - 30 - 14, 271, 14);
    EXPECT_EQ(shown(framed)->fieldRect(), moved);
    EXPECT_EQ(shown(framed)->geometry().center(), moved.center());
    EXPECT_EQ(shown(framed)->geometry().size(), outer.size());
}

TEST_F(EntryFieldWidget, TypedKeysAreTheModelsToApply)
{
    HWND hwnd = field();
    pmqt::ModelEntryField* edit = shown(hwnd);
    WinSendMsg(hwnd, EM_SETTEXTLIMIT, MPFROMSHORT(4), 0);
    // With a limit of 4, a and ü make two, the euro sign adds nothing, b and c fill the field, and
    // d is refused.
    for (const char* ch : {"a", "\xc3\xbc", "\xe2\x82\xac", "b", "c", "d"})  // a ü € b c d
        key(*edit, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(ch));
    EXPECT_EQ(edit->text(), "") << "Qt typed by itself";
    ASSERT_TRUE(pumpUntil([&] { return modelText(hwnd).size() == 4; }));
    EXPECT_EQ(modelText(hwnd), "a\x81"
                               "bc")
        << "the euro sign is not in code page 437; d is past the limit";
    EXPECT_EQ(edit->text(), QString::fromUtf8("aübc"));

    key(*edit, Qt::Key_Backspace, Qt::NoModifier, "\b");
    EXPECT_EQ(edit->text(), QString::fromUtf8("aübc"));
    ASSERT_TRUE(pumpUntil([&] {
        return modelText(hwnd) == "a\x81"
                                  "b";
    }));
    EXPECT_EQ(edit->cursorPosition(), 3);

    // Characters an input method composes are typed the same way.
    QInputMethodEvent composed;
    // The backspace left three characters under the limit of 4, so é still fits.
    composed.setCommitString(QString::fromUtf8("é"));
    QApplication::sendEvent(edit, &composed);
    EXPECT_EQ(edit->text(), QString::fromUtf8("aüb"));
    ASSERT_TRUE(pumpUntil([&] {
        return modelText(hwnd) == "a\x81"
                                  "b\x82";
    }));
}

namespace {

// `kept` is what the key adds after "ab", empty if it adds nothing. `bells` counts the rings for
// that key alone, not for the mark typed after it.
struct TypedCase {
    const char* name;
    const char* typed;  // UTF-8, one key
    const char* kept;   // code page 437
    int bells;
};

}  // namespace

// Nothing typed vanishes without a sign: what code page 437 cannot hold is
// typed as its near form, and a character without one rings the bell, as a
// full field does.
TEST_F(EntryFieldWidget, ACharacterTheCodePageCannotHoldIsTypedAsItsNearFormOrRingsTheBell)
{
    const TypedCase cases[] = {
        {"em dash", "\xe2\x80\x94", "-", 0},
        {"en dash", "\xe2\x80\x93", "-", 0},
        {"curly apostrophe", "\xe2\x80\x99", "'", 0},
        {"opening curly quotes", "\xe2\x80\x9c", "\"", 0},
        {"ellipsis", "\xe2\x80\xa6", "...", 0},
        {"no-break space", "\xc2\xa0", " ", 0},
        {"u umlaut, which it holds", "\xc3\xbc", "\x81", 0},
        {"euro sign, which has no near form", "\xe2\x82\xac", "", 1},
        {"a full field", "x", "", 1},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd = field("ab");
        pmqt::ModelEntryField* edit = shown(hwnd);
        // The row is recognised by its name, so renaming it in the table would give it the roomy
        // limit of 8 instead of 2.
        const bool full = std::string(c.name) == "a full field";
        WinSendMsg(hwnd, EM_SETTEXTLIMIT, MPFROMSHORT(full ? 2 : 8), 0);
        WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT(2, 2), 0);
        BellCounter bells;
        key(*edit, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(c.typed));
        key(*edit, Qt::Key_unknown, Qt::NoModifier, "!");  // a mark that the key before it was handled
        const std::string expected = std::string("ab") + c.kept + (full ? "" : "!");
        // When the key adds nothing, the "!" shows that it was handled. In a full field the text
        // is "ab" from the start, so there the bell count is what makes the loop wait.
        EXPECT_TRUE(pumpUntil([&] { return modelText(hwnd) == expected && BellCounter::count() >= c.bells; }));
        // Handles what is still queued, so that the exact checks below also catch a surplus
        // character or bell.
        thread.pumpPending();
        EXPECT_EQ(modelText(hwnd), expected);
        EXPECT_EQ(BellCounter::count(), c.bells + (full ? 1 : 0)) << "the mark too rings at a full field";
        WinDestroyWindow(hwnd);
    }

    // Composed and pasted text alike.
    HWND hwnd = field("");
    pmqt::ModelEntryField* edit = shown(hwnd);
    BellCounter bells;
    QInputMethodEvent composed;
    // Split before the A, which is a hex digit and would otherwise join the escape.
    composed.setCommitString(QString::fromUtf8("\xe2\x80\x9c"
                                              "A\xe2\x80\x9d\xe2\x82\xac"));
    QApplication::sendEvent(edit, &composed);
    ASSERT_TRUE(pumpUntil([&] { return modelText(hwnd) == "\"A\""; }));
    EXPECT_EQ(BellCounter::count(), 1) << "for the euro sign";
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\xe2\x80\x94\xe2\x80\xa6\xe2\x82\xac"));
    key(*edit, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    ASSERT_TRUE(pumpUntil([&] { return modelText(hwnd) == "\"A\"-..."; }));
    // The same counter runs on from the composed text: one ring for its euro sign and one for the
    // pasted one.
    EXPECT_EQ(BellCounter::count(), 2);
}

TEST_F(EntryFieldWidget, ClicksAndDragsAreReportedAndTheModelPlacesTheCursor)
{
    HWND hwnd = field("Jolly Roger");
    pmqt::ModelEntryField* edit = shown(hwnd);
    WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT(0, 0), 0);

    // Offset 6 is the R of "Roger" and offset 9 lies after its g, so the drag covers "Rog".
    mouse(*edit, QEvent::MouseButtonPress, before(*edit, 6));
    EXPECT_EQ(edit->cursorPosition(), 0) << "Qt moved its cursor by itself";
    mouse(*edit, QEvent::MouseMove, before(*edit, 9));
    mouse(*edit, QEvent::MouseButtonRelease, before(*edit, 9));
    QMSG msg{};
    ASSERT_TRUE(queued(hwnd, PMM_USERSETSEL, &msg));
    // Both halves are 6 because this message comes from the press; the drag to 9 has not yet been
    // applied.
    EXPECT_EQ(msg.mp1, MPFROM2SHORT(6, 6));
    ASSERT_TRUE(pumpUntil([&] { return edit->selectedText() == "Rog"; }));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(hwnd, EM_QUERYSEL, 0, 0)), 6);

    mouse(*edit, QEvent::MouseButtonDblClick, before(*edit, 2));
    ASSERT_TRUE(pumpUntil([&] { return edit->selectedText() == "Jolly"; }));
}

TEST_F(EntryFieldWidget, PastingGoesThroughTheModelAndItsLimit)
{
    HWND hwnd = field("ab");
    pmqt::ModelEntryField* edit = shown(hwnd);
    WinSendMsg(hwnd, EM_SETTEXTLIMIT, MPFROMSHORT(8), 0);
    WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT(1, 1), 0);
    // Two of the eight places are taken, leaving six. The euro sign is dropped before the limit is
    // applied, so X, Y, Z, 1, 2 and 3 fit; if it used a place, the 3 would be lost.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("X€YZ1234\nsecond line"));

    key(*edit, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    EXPECT_EQ(edit->text(), "ab");
    // Waits for any change rather than the expected text, so a wrong paste shows up in the
    // comparison below with its actual value.
    ASSERT_TRUE(pumpUntil([&] { return modelText(hwnd) != "ab"; }));
    EXPECT_EQ(modelText(hwnd), "aXYZ123b") << "no euro sign, cut to the limit of 8";

    // Copy takes the model's selection; cut also deletes it, through the model.
    WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT(1, 4), 0);
    key(*edit, Qt::Key_X, Qt::ControlModifier, QString(QChar(0x18)));
    // The clipboard is filled while the key is handled, but the deletion waits for the pump.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "XYZ");
    EXPECT_EQ(edit->text(), "aXYZ123b");
    ASSERT_TRUE(pumpUntil([&] { return modelText(hwnd) == "a123b"; }));

    HWND fixed = field("fixed", ES_READONLY, 60);
    // The clipboard still holds "XYZ" from the cut, so there is text that a writable field would
    // take.
    key(*shown(fixed), Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    // No change is expected, so there is no condition to wait for; the queue is emptied before the
    // text is compared.
    thread.pumpPending();
    EXPECT_EQ(modelText(fixed), "fixed");
}
