// The model's windows drawn as Qt widgets: where they are, what they show,
// and that Qt's own widgets carry it to the accessibility interface.
#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/pm/container.h"
#include "platform/qt/container_view.h"
#include "platform/qt/window_mirror.h"
#include "tests/platform/qt/qt_session.h"

namespace {

// A frame with a plain client, to which each test adds the children it needs. Most checks follow a
// model call directly, without pumping, so the widgets must be up to date when that call returns.
class WindowMirror : public qt_testing::QtSession {
protected:
    HWND client = 0;
    HWND frame = 0;

    void SetUp() override
    {
        QtSession::SetUp();
        frame = makeFrame("Brinekeg", 102, 76, 816, 608, &client);
        ASSERT_NE(client, 0u);
    }

    // Creates a visible child on top of its siblings. The position counts from the client's bottom
    // left corner. The default id is for tests with one child; those with more number them.
    HWND child(PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy, USHORT id = 1)
    {
        return WinCreateWindow(client, cls, text, WS_VISIBLE | style, x, y, cx, cy, client, HWND_TOP, id,
                               nullptr, nullptr);
    }

    // Null when the window has no widget or its widget is of another class, so a null check on the
    // result also tests the class.
    template <typename W>
    W* widget(HWND hwnd)
    {
        return qobject_cast<W*>(widgetOf(hwnd));
    }
};

}  // namespace

TEST_F(WindowMirror, ATopLevelWindowIsPlacedFromTheBottomOfTheScreen)
{
    QWidget* shown = widgetOf(frame);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isWindow());
    EXPECT_TRUE(shown->isVisible());
    // The model's y is the distance of the bottom edge from the screen's bottom. On a screen 768
    // high, the frame's top in Qt is 768 - 76 - 608 = 84.
    LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // The model's rectangle is the outer one, the window manager's frame included.
    EXPECT_EQ(shown->frameGeometry(), QRect(102, screenCy - 76 - 608, 816, 608));
    EXPECT_EQ(shown->windowTitle(), "Brinekeg");
}

TEST_F(WindowMirror, ChildrenAreWidgetsOfTheirParentsPlacedFromItsBottom)
{
    HWND text = child(WC_STATIC, "Ahoy", SS_TEXT, 10, 20, 100, 30);
    QWidget* shown = widgetOf(text);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parentWidget(), widgetOf(client));
    // The client's height depends on the frame's title bar and borders, so it is asked for and not
    // assumed.
    SWP c;
    WinQueryWindowPos(client, &c);
    EXPECT_EQ(shown->geometry(), QRect(10, c.cy - 20 - 30, 100, 30));

    // The parent grows: the child keeps its distance from the bottom, so moves down in Qt.
    WinSetWindowPos(frame, 0, 0, 0, 816, 700, SWP_SIZE);
    // Only the client's height has changed. Growing by 92 rows moves the child 92 rows down in Qt,
    // while its own x, y and size in the model stay the same.
    WinQueryWindowPos(client, &c);
    EXPECT_EQ(shown->geometry(), QRect(10, c.cy - 20 - 30, 100, 30));
    EXPECT_EQ(widgetOf(client)->height(), c.cy);
}

TEST_F(WindowMirror, StackingFollowsTheModel)
{
    HWND lower = child(WC_STATIC, "lower", SS_TEXT, 0, 0, 50, 50, 1);
    HWND upper = child(WC_STATIC, "upper", SS_TEXT, 0, 0, 50, 50, 2);
    QWidget* parent = widgetOf(client);
    auto index = [&](HWND h) { return parent->children().indexOf(widgetOf(h)); };
    EXPECT_GT(index(upper), index(lower));  // Qt lists its children bottom first
    // With SWP_ZORDER alone, the zero position and size are ignored and only the stacking changes.
    WinSetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    EXPECT_GT(index(lower), index(upper));
}

TEST_F(WindowMirror, ControlsAreQtsOwnWidgetsNamedByTheirText)
{
    // One control and what Qt must make of it. The name is compared without the mnemonic mark, as
    // a screen reader would speak it.
    struct Case {
        PCSZ cls;
        ULONG style;
        PCSZ text;
        const char* metaClass;  // the Qt class it inherits
        QString name;           // what the accessibility interface reads
    };
    // In the static texts a tilde marks a mnemonic only with DT_MNEMONIC. The last text is in the
    // model's code page, where \xAB is ½ and \x81 is ü. Its literal is split after \x81 because
    // the b and e of "ber" are hexadecimal digits and would be read as part of the escape.
    const Case cases[] = {
        {WC_BUTTON, BS_PUSHBUTTON | BS_DEFAULT, "~OK", "QPushButton", "OK"},
        {WC_BUTTON, BS_AUTOCHECKBOX, "~Desc On", "QCheckBox", "Desc On"},
        {WC_BUTTON, BS_AUTORADIOBUTTON, "By ~name", "QRadioButton", "By name"},
        {WC_STATIC, SS_TEXT, "Maps and compass fell into water!", "QLabel",
         "Maps and compass fell into water!"},
        {WC_STATIC, SS_TEXT | DT_MNEMONIC, "~Copies:", "QLabel", "Copies:"},
        {WC_STATIC, SS_GROUPBOX, "Sort by", "QGroupBox", "Sort by"},
        {WC_STATIC, SS_TEXT,
         "Half \xAB and \x81"
         "ber",
         "QLabel", QString::fromUtf8("Half ½ and über")},
    };
    USHORT id = 10;
    for (const Case& c : cases) {
        HWND hwnd = child(c.cls, c.text, c.style, 0, 0, 120, 24, id++);
        QWidget* shown = widgetOf(hwnd);
        ASSERT_NE(shown, nullptr) << c.text;
        // inherits accepts subclasses, so the mirror may use its own class derived from the Qt
        // one.
        EXPECT_TRUE(shown->inherits(c.metaClass)) << c.text << " is a " << shown->metaObject()->className();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(shown);
        ASSERT_NE(accessible, nullptr) << c.text;
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name) << c.text;
    }
}

TEST_F(WindowMirror, ButtonsShowTheModelsState)
{
    HWND ok = child(WC_BUTTON, "~OK", BS_PUSHBUTTON | BS_DEFAULT, 0, 0, 60, 24, 1);
    HWND box = child(WC_BUTTON, "Check", BS_AUTOCHECKBOX, 0, 30, 60, 24, 2);
    HWND radio = child(WC_BUTTON, "Radio", BS_AUTORADIOBUTTON, 0, 60, 60, 24, 3);
    auto* push = widget<QPushButton>(ok);
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->text(), "&OK");
    EXPECT_TRUE(push->isDefault());
    EXPECT_TRUE(push->shortcut().isEmpty());  // Alt+O goes to the model, not to a Qt shortcut

    // Sets the state from the program's side, with no click involved; the widgets must follow at
    // once.
    WinSendMsg(box, BM_SETCHECK, 1, 0);
    WinSendMsg(radio, BM_SETCHECK, 1, 0);
    EXPECT_TRUE(widget<QCheckBox>(box)->isChecked());
    EXPECT_TRUE(widget<QRadioButton>(radio)->isChecked());
    // Clearing is tested too, because a Qt radio button that is exclusive among its siblings
    // refuses to be unchecked when it is the checked one.
    WinSendMsg(radio, BM_SETCHECK, 0, 0);
    EXPECT_FALSE(widget<QRadioButton>(radio)->isChecked());

    WinSendMsg(ok, BM_SETDEFAULT, FALSE, 0);
    EXPECT_FALSE(push->isDefault());
    WinEnableWindow(ok, FALSE);
    EXPECT_FALSE(push->isEnabled());
}

TEST_F(WindowMirror, TextAlignmentAndWordBreakFollowTheStyle)
{
    struct Case {
        ULONG style;
        Qt::Alignment alignment;
        bool wraps;
    };
    // Left and top apply when the style names no other alignment, as the first and last cases
    // show. The pairs are complete values, since the whole alignment is compared.
    const Case cases[] = {
        {SS_TEXT, Qt::AlignLeft | Qt::AlignTop, false},
        {SS_TEXT | DT_CENTER | DT_VCENTER, Qt::AlignHCenter | Qt::AlignVCenter, false},
        {SS_TEXT | DT_RIGHT | DT_BOTTOM, Qt::AlignRight | Qt::AlignBottom, false},
        {SS_TEXT | DT_CENTER | DT_WORDBREAK, Qt::AlignHCenter | Qt::AlignTop, true},
    };
    USHORT id = 1;
    for (const Case& c : cases) {
        auto* label = widget<QLabel>(child(WC_STATIC, "text", c.style, 0, 0, 80, 20, id++));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->alignment(), c.alignment) << std::hex << c.style;
        EXPECT_EQ(label->wordWrap(), c.wraps) << std::hex << c.style;
    }
}

TEST_F(WindowMirror, ALabelAsWideAsItsMeasuredTextKeepsItOnOneLine)
{
    // Message boxes size their text this way; a line Qt broke again would lose its end.
    for (const char* text : {"Cannot find software data file.  Should we use default booty?",
                             "Maps and compass fell into water!  No help available!!",
                             "Blank disk cargo a bit weak.  Should we cast off anyway?"}) {
        // Measures with the same backend and default font that the label uses, so the width is
        // exactly that of the text with nothing to spare.
        LONG cx = backend().textWidth(PM_DEFAULT_FONT, text);
        pm::FontInfo font = backend().fontInfo(PM_DEFAULT_FONT);
        // The height of a single line. If the label broke the text, heightForWidth would need a
        // second line and exceed it.
        LONG cy = font.maxAscender + font.maxDescender + font.externalLeading;
        auto* label = widget<QLabel>(child(WC_STATIC, text, SS_TEXT | DT_WORDBREAK, 0, 0, cx, cy));
        ASSERT_NE(label, nullptr);
        EXPECT_LE(label->heightForWidth(cx), cy) << text;
    }
}

TEST_F(WindowMirror, TextChangesAreShown)
{
    HWND text = child(WC_STATIC, "", SS_TEXT, 0, 0, 200, 20);
    WinSetWindowText(text, "Ye haven't enough blank disks");
    EXPECT_EQ(widget<QLabel>(text)->text(), "Ye haven't enough blank disks");
    // The same call on a frame changes the window's title, and its accessible name must change
    // along with it.
    WinSetWindowText(frame, "Brinekeg - PIRATE.DAT");
    EXPECT_EQ(widgetOf(frame)->windowTitle(), "Brinekeg - PIRATE.DAT");
    EXPECT_EQ(widgetOf(frame)->accessibleName(), "Brinekeg - PIRATE.DAT");
}

TEST_F(WindowMirror, FontsComeFromPresentationParametersOwnOrInherited)
{
    HWND text = child(WC_STATIC, "inherits", SS_TEXT, 0, 0, 200, 40);
    // An array and not a pointer, so that sizeof gives the length of the text with its terminating
    // zero: 7 bytes for "8.Helv".
    const char font[] = "24.Tms Rmn Italic";
    // Set on the client, not on the text, which has no font of its own yet and must take its
    // parent's.
    WinSetPresParam(client, PP_FONTNAMESIZE, sizeof font, font);
    QFont shown = widgetOf(text)->font();
    EXPECT_EQ(shown.pointSize(), 24);
    EXPECT_TRUE(shown.italic());

    const char own[] = "8.Helv";
    // The window's own parameter wins over the inherited one as a whole: the size becomes 8 and
    // the italic of the client's font does not carry over.
    WinSetPresParam(text, PP_FONTNAMESIZE, sizeof own, own);
    EXPECT_EQ(widgetOf(text)->font().pointSize(), 8);
    EXPECT_FALSE(widgetOf(text)->font().italic());

    WinRemovePresParam(text, PP_FONTNAMESIZE);
    EXPECT_EQ(widgetOf(text)->font().pointSize(), 24);  // inherited again

    const char empty[] = "";
    WinSetPresParam(client, PP_FONTNAMESIZE, sizeof empty, empty);  // the system's default font
    EXPECT_EQ(widgetOf(text)->font().pointSize(), 10);
}

TEST_F(WindowMirror, ColoursComeFromIndicesAndRgbValues)
{
    HWND text = child(WC_STATIC, "coloured", SS_TEXT, 0, 0, 200, 40);
    // Colour parameters are passed by address with their size, so the indices need variables of
    // the right type.
    LONG red = CLR_RED;
    LONG paleGray = CLR_PALEGRAY;
    WinSetPresParam(client, PP_FOREGROUNDCOLORINDEX, sizeof red, &red);
    WinSetPresParam(text, PP_BACKGROUNDCOLORINDEX, sizeof paleGray, &paleGray);
    QPalette palette = widgetOf(text)->palette();
    EXPECT_EQ(palette.color(QPalette::WindowText), QColor(0xFF, 0, 0));  // inherited from the client
    EXPECT_EQ(palette.color(QPalette::Window), QColor(0xCC, 0xCC, 0xCC));
    // A Qt label leaves its background to its parent unless told to fill it, so without this flag
    // the palette's gray would not be seen.
    EXPECT_TRUE(widgetOf(text)->autoFillBackground());

    ULONG blue = 0x0000FF;
    // An RGB value set on the text itself takes the place of the red index inherited from the
    // client; 0x0000FF is blue because blue is the lowest byte.
    WinSetPresParam(text, PP_FOREGROUNDCOLOR, sizeof blue, &blue);
    EXPECT_EQ(widgetOf(text)->palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
}

TEST_F(WindowMirror, FramesReadAsWindowsAndDialogsAsDialogs)
{
    // Static, because the tables refer to each other and the module is registered by address.
    static const DialogItemResource items[] = {
        {WC_BUTTON, "~OK", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 10, 10, 40, 14, DID_OK},
    };
    static const DialogResource dialogs[] = {
        {700, "Sort", FS_DLGBORDER, FCF_TITLEBAR, 0, 0, 150, 80, items},
    };
    static const ResourceModule module{{}, {}, {}, dialogs, {}, {}, {}};
    // The desktop is the parent and the frame the owner, so the dialog is a top-level window of
    // its own that belongs to the frame.
    HWND dialog =
        WinLoadDlg(HWND_DESKTOP, frame, WinDefDlgProc, PmRegisterResourceModule(&module), 700, nullptr);
    ASSERT_NE(dialog, 0u);
    WinShowWindow(dialog, TRUE);

    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(widgetOf(frame));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(widgetOf(dialog));
    ASSERT_NE(main, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(main->role(), QAccessible::Window);
    EXPECT_EQ(main->text(QAccessible::Name), "Brinekeg");
    EXPECT_EQ(box->role(), QAccessible::Dialog);
    EXPECT_EQ(box->text(QAccessible::Name), "Sort");
    EXPECT_EQ(widgetOf(dialog)->windowType(), Qt::Dialog);
    WinDestroyWindow(dialog);
}

TEST_F(WindowMirror, TheWindowManagerDrawsTheFrameControlsAskedFor)
{
    // One set of frame flags with the Qt window hints that must all be present and those that must
    // all be absent; sizable tells whether the user can change the size.
    struct Case {
        const char* what;
        ULONG frameFlags;
        Qt::WindowFlags present;
        Qt::WindowFlags absent;
        bool sizable;
    };
    const Case cases[] = {
        {"standard window", FCF_STANDARD,
         Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
             Qt::WindowMaximizeButtonHint,
         Qt::FramelessWindowHint, true},
        {"message box", FCF_TITLEBAR | FCF_SYSMENU, Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
         Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint, false},
        {"no title bar", 0, Qt::FramelessWindowHint, Qt::WindowTitleHint, false},
    };
    for (const Case& c : cases) {
        // WinCreateStdWindow takes the flags by address, so each case needs a variable of its own
        // to pass.
        ULONG flags = c.frameFlags & ~(FCF_MENU | FCF_ICON | FCF_ACCELTABLE);  // no resources here
        HWND made = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, nullptr, c.what, 0, 0, 0, nullptr);
        ASSERT_NE(made, 0u) << c.what;
        WinSetWindowPos(made, 0, 10, 10, 300, 100, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        QWidget* shown = widgetOf(made);
        EXPECT_EQ(shown->windowFlags() & c.present, c.present) << c.what;
        // Compared with an empty set, so a single hint that should be absent fails the case.
        EXPECT_EQ(shown->windowFlags() & c.absent, Qt::WindowFlags()) << c.what;
        // Qt fixes a window's size by making its minimum and maximum equal; they differ only when
        // the user may size it.
        EXPECT_EQ(shown->minimumSize() != shown->maximumSize(), c.sizable) << c.what;
        EXPECT_EQ(shown->frameGeometry().size(), QSize(300, 100)) << c.what;
        // For a window of fixed size, the minimum and maximum must move along with the new size,
        // or Qt would hold the window at 300 by 100.
        WinSetWindowPos(made, 0, 0, 0, 320, 120, SWP_SIZE);  // the program may still size it
        EXPECT_EQ(shown->frameGeometry().size(), QSize(320, 120)) << c.what;
        WinDestroyWindow(made);
    }
}

TEST_F(WindowMirror, TheFocusGivenWhileHiddenArrivesWhenShown)
{
    WinShowWindow(frame, FALSE);
    // Created while the frame is hidden, so its widget cannot take the focus when WinSetFocus asks
    // for it.
    HWND ok = child(WC_BUTTON, "~OK", BS_PUSHBUTTON, 0, 0, 60, 24);
    WinSetFocus(HWND_DESKTOP, ok);
    EXPECT_FALSE(widgetOf(ok)->hasFocus());
    WinShowWindow(frame, TRUE);
    // The window is asked which widget holds its focus, so the result does not depend on the
    // window being active.
    EXPECT_EQ(widgetOf(frame)->focusWidget(), widgetOf(ok));
}

// Creates its child while its own creation is still running, before the WinCreateWindow call that
// made it has returned.
static MRESULT makesAChildWhenCreated(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE)
        WinCreateWindow(hwnd, WC_STATIC, "made in WM_CREATE", WS_VISIBLE | SS_TEXT, 0, 0, 150, 20, hwnd,
                        HWND_TOP, 7, nullptr, nullptr);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowMirror, ChildrenMadeDuringTheirParentsCreationAreShown)
{
    WinRegisterClass(thread.hab(), "QtTestMaker", makesAChildWhenCreated, 0, 0);
    // The child with id 7 is made inside this call, so a mirror that learnt of the parent only
    // afterwards would miss it.
    HWND maker = child("QtTestMaker", "", 0, 0, 0, 200, 100);
    HWND made = WinWindowFromID(maker, 7);
    ASSERT_NE(made, 0u);
    auto* label = widget<QLabel>(made);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), widgetOf(maker));
    EXPECT_EQ(label->text(), "made in WM_CREATE");
    // The parent is 100 high and the child 20 high at its bottom, so its top is at 100 - 0 - 20 =
    // 80.
    EXPECT_EQ(label->geometry(), QRect(0, 80, 150, 20));
}

TEST_F(WindowMirror, AContainersRecordAreasAreThePanesOfItsView)
{
    HWND cnr = child(WC_CONTAINER, nullptr, CCS_READONLY, 0, 0, 300, 200, 3000);
    QWidget* view = widgetOf(cnr);
    ASSERT_NE(view, nullptr);
    HWND left = 0, right = 0;
    // The record areas are found by class name, so the order in which the children are listed does
    // not matter.
    for (HWND area : pmqt::childrenOf(cnr)) {
        char name[8] = {};
        WinQueryClassName(area, sizeof name, name);
        (std::string(name) == WC_CNR_LEFTPANE ? left : right) = area;
    }
    ASSERT_NE(left, 0u);
    ASSERT_NE(right, 0u);
    auto* panes = dynamic_cast<pmqt::ContainerView*>(view);
    ASSERT_NE(panes, nullptr);
    EXPECT_EQ(widgetOf(left), &panes->leftPane());
    EXPECT_EQ(widgetOf(right), &panes->rightPane());
    // Input inside a pane (its viewport) belongs to the record area's window.
    EXPECT_EQ(pmqt::WindowMirror::windowOf(panes->leftPane().viewport()), left);
    EXPECT_EQ(pmqt::WindowMirror::windowOf(panes->rightPane().viewport()), right);

    // The model's size of a record area does not move the pane out of the splitter.
    QRect before = panes->leftPane().geometry();
    // The splitter decides where the panes are. A model rectangle of 5 by 5 must therefore leave
    // the pane's geometry as it was.
    WinSetWindowPos(left, 0, 0, 0, 5, 5, SWP_MOVE | SWP_SIZE);
    EXPECT_EQ(panes->leftPane().geometry(), before);

    WinDestroyWindow(cnr);
    // The record areas are destroyed along with the container, and their windows must no longer
    // lead to a pane.
    EXPECT_EQ(widgetOf(left), nullptr);
}

TEST_F(WindowMirror, HidingAndDestroyingReachTheWidget)
{
    HWND text = child(WC_STATIC, "here", SS_TEXT, 0, 0, 50, 20);
    // A QPointer becomes null when its widget is deleted, so it can still be asked after the
    // window is destroyed; a plain pointer would dangle.
    QPointer<QWidget> shown = widgetOf(text);
    ASSERT_TRUE(shown);
    WinShowWindow(text, FALSE);
    EXPECT_FALSE(shown->isVisible());
    WinShowWindow(text, TRUE);
    EXPECT_TRUE(shown->isVisible());
    WinDestroyWindow(text);
    // Null right after the call, without pumping: the widget is deleted at once and not left for
    // Qt's event loop.
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(widgetOf(text), nullptr);
}
