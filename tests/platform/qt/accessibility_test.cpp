// What a screen reader learns of the controls: a field is named by the
// static text before it and related to it, and a radio button is a radio
// button whose check the model keeps; menu items without the key text in
// their names, spin buttons' shown values, a window's children in its own
// order, values related to the labels beside them and pictures' names.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "platform/qt/combo_box_widgets.h"
#include "tests/platform/qt/qt_session.h"

namespace {

class Accessibility : public qt_testing::QtSession {
protected:
    HWND frame = 0;
    HWND client = 0;

    void SetUp() override
    {
        QtSession::SetUp();
        frame = makeFrame("Reader", 100, 100, 400, 300, &client);
    }

    void TearDown() override { WinDestroyWindow(frame); }

    // Items in dialog order: each goes below the ones made before it.
    HWND item(PCSZ className, PCSZ text, ULONG style, USHORT id, LONG x = 10, LONG y = 10, LONG cx = 120,
              LONG cy = 24)
    {
        return WinCreateWindow(client, className, text, WS_VISIBLE | style, x, y, cx, cy, client, HWND_BOTTOM,
                               id, nullptr, nullptr);
    }

    QAccessibleInterface* readerOf(HWND hwnd)
    {
        return QAccessible::queryAccessibleInterface(widgetOf(hwnd));
    }

    static QString labelOf(QAccessibleInterface* control)
    {
        const auto relations = control->relations(QAccessible::Label);
        return relations.size() == 1 ? relations.front().first->text(QAccessible::Name) : QString("none");
    }
};

struct LabelCase {
    const char* name;
    PCSZ className;
    ULONG style;
    bool related;  // Qt's list widget has no relations to give
};

TEST_F(Accessibility, AFieldIsNamedByTheStaticTextBeforeIt)
{
    const LabelCase cases[] = {
        {"entry field", WC_ENTRYFIELD, ES_MARGIN, true},
        {"spin button", WC_SPINBUTTON, SPBS_MASTER | SPBS_READONLY, true},
        {"combo box", WC_COMBOBOX, CBS_DROPDOWNLIST, true},
        {"list box", WC_LISTBOX, 0, false},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND label = item(WC_STATIC, "Name:", SS_TEXT, 1);
        const HWND field = item(c.className, "", c.style | WS_TABSTOP, 2);
        QAccessibleInterface* reader = readerOf(field);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->text(QAccessible::Name), "Name:");
        EXPECT_EQ(labelOf(reader), c.related ? "Name:" : "none");
        if (auto* combo = dynamic_cast<pmqt::ModelComboBox*>(widgetOf(field))) {
            QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&combo->field());
            EXPECT_EQ(labelOf(box), "Name:") << "Qt's box itself, where the reader's focus is";
            WinSendMsg(field, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("Unknown"));
            WinSendMsg(field, LM_SELECTITEM, 0, MPFROMSHORT(TRUE));
            backend().flush();
            EXPECT_EQ(box->text(QAccessible::Name), "Name:") << "named by its label, not by its item";
            EXPECT_EQ(box->text(QAccessible::Value), "Unknown");
        }
        WinDestroyWindow(field);
        WinDestroyWindow(label);
    }

    // Only the text just before it labels a field.
    item(WC_STATIC, "Name:", SS_TEXT, 1);
    item(WC_BUTTON, "Obsolete", BS_AUTOCHECKBOX, 3);
    const HWND unlabelled = item(WC_ENTRYFIELD, "", ES_MARGIN, 4);
    EXPECT_EQ(labelOf(readerOf(unlabelled)), "none");
    EXPECT_EQ(readerOf(unlabelled)->text(QAccessible::Name), "");
}

TEST_F(Accessibility, RadioButtonsAreRadioButtons)
{
    const HWND unknown = item(WC_BUTTON, "Unknown", BS_AUTORADIOBUTTON | WS_GROUP, 1);
    const HWND dos = item(WC_BUTTON, "~DOS", BS_AUTORADIOBUTTON, 2);
    WinSendMsg(dos, BM_SETCHECK, MPFROMSHORT(1), 0);
    QAccessibleInterface* reader = readerOf(dos);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::RadioButton);
    EXPECT_EQ(reader->text(QAccessible::Name), "DOS");
    EXPECT_TRUE(reader->state().checked);
    EXPECT_FALSE(readerOf(unknown)->state().checked);

    // Pressed by the reader, the click goes to the model, which checks it.
    readerOf(unknown)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(pumpUntil([&] { return WinSendMsg(unknown, BM_QUERYCHECK, 0, 0) == 1; }));
    EXPECT_TRUE(readerOf(unknown)->state().checked);
    EXPECT_FALSE(readerOf(dos)->state().checked);
}

// A spin button tells the value it shows, not Qt's own (always 0); one of
// texts tells its text and no number.
TEST_F(Accessibility, ASpinButtonTellsTheValueItShows)
{
    const HWND disks = item(WC_SPINBUTTON, "", SPBS_MASTER | SPBS_READONLY | WS_TABSTOP, 1);
    WinSendMsg(disks, SPBM_SETLIMITS, MPFROMLONG(9), MPFROMLONG(1));
    WinSendMsg(disks, SPBM_SETCURRENTVALUE, MPFROMLONG(2), 0);
    static PCSZ kProtection[] = {"Unknown", "None", "Key disk"};
    const HWND protection = item(WC_SPINBUTTON, "", SPBS_MASTER | SPBS_READONLY | WS_TABSTOP, 2);
    WinSendMsg(protection, SPBM_SETARRAY, MPFROMP(kProtection), MPFROMLONG(3));
    WinSendMsg(protection, SPBM_SETCURRENTVALUE, MPFROMLONG(2), 0);
    backend().flush();

    QAccessibleInterface* number = readerOf(disks);
    ASSERT_NE(number, nullptr);
    ASSERT_NE(number->valueInterface(), nullptr);
    EXPECT_EQ(number->valueInterface()->currentValue().toInt(), 2);
    EXPECT_EQ(number->valueInterface()->minimumValue().toInt(), 1);
    EXPECT_EQ(number->valueInterface()->maximumValue().toInt(), 9);
    EXPECT_EQ(number->text(QAccessible::Value), "2");

    QAccessibleInterface* texts = readerOf(protection);
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->valueInterface(), nullptr) << "no number to tell";
    EXPECT_EQ(texts->text(QAccessible::Value), "Key disk");
    ASSERT_NE(texts->textInterface(), nullptr);
    EXPECT_EQ(texts->textInterface()->text(0, texts->textInterface()->characterCount()), "Key disk");

    WinSendMsg(disks, SPBM_SPINUP, MPFROMLONG(1), 0);
    backend().flush();
    EXPECT_EQ(number->valueInterface()->currentValue().toInt(), 3) << "and follows it";
}

// A dialog's items are read in their own order, which is Tab's: the first
// made first, whatever Qt's stacking.
TEST_F(Accessibility, AWindowsChildrenAreReadInTheirOrder)
{
    item(WC_STATIC, "Name:", SS_TEXT, 1);
    item(WC_ENTRYFIELD, "", ES_MARGIN | WS_TABSTOP, 2);
    item(WC_BUTTON, "Ok", BS_PUSHBUTTON | WS_TABSTOP, 3);
    item(WC_BUTTON, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 4);
    item(WC_BUTTON, "Help", BS_PUSHBUTTON | WS_TABSTOP, 5);
    backend().flush();
    QAccessibleInterface* window = readerOf(client);
    ASSERT_NE(window, nullptr);
    QStringList read;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        ASSERT_NE(child, nullptr);
        read << child->text(QAccessible::Name);
        EXPECT_EQ(window->indexOfChild(child), i);
    }
    EXPECT_EQ(read, (QStringList{"Name:", "Name:", "Ok", "Cancel", "Help"}));
}

// The copy dialog's counters: each value is a text of its own, related to
// the label to its left, and keeps its own text as its name.
TEST_F(Accessibility, AValueBesideItsLabelIsRelatedToIt)
{
    item(WC_STATIC, "Head:", SS_TEXT, 0xFFFF, 200, 100, 40, 16);
    item(WC_STATIC, "Track:", SS_TEXT, 0xFFFF, 200, 70, 40, 16);
    const HWND head = item(WC_STATIC, "1", SS_TEXT, 11, 250, 96, 40, 24);
    const HWND track = item(WC_STATIC, "79", SS_TEXT, 12, 250, 66, 40, 24);
    const HWND note = item(WC_STATIC, "Ahoy", SS_TEXT, 0xFFFF, 250, 40, 40, 16);
    backend().flush();
    auto labelledBy = [](QAccessibleInterface* value) {
        const auto relations = value->relations(QAccessible::Label);
        return relations.size() == 1 ? relations.front().first->text(QAccessible::Name) : QString("none");
    };
    EXPECT_EQ(labelledBy(readerOf(head)), "Head:");
    EXPECT_EQ(labelledBy(readerOf(track)), "Track:");
    EXPECT_EQ(readerOf(track)->text(QAccessible::Name), "79");
    EXPECT_EQ(labelledBy(readerOf(note)), "none") << "a text of the template's, not a value";
}

// Menu items are named by their text alone; the key shown after the tab is
// their key binding.
TEST_F(Accessibility, AMenuItemsKeyIsItsBindingNotPartOfItsName)
{
    static const MenuItemResource software[] = {
        {1010, "~Add...\tCtrl Ins", MIS_TEXT, 0, {}},
        {1050, "E~xit\t Alt-X", MIS_TEXT, 0, {}},
        {1060, "~Plain", MIS_TEXT, 0, {}},
    };
    static const MenuItemResource bar[] = {{1000, "~Software", MIS_TEXT | MIS_SUBMENU, 0, software}};
    static const MenuResource menus[] = {{2000, bar}};
    static const ResourceModule module{{}, menus, {}, {}, {}, {}, {}};
    HWND menuClient = 0;
    const HWND withMenu = makeFrame("Menus", 100, 100, 400, 300, &menuClient, kClientClass,
                                    FCF_TITLEBAR | FCF_MENU, PmRegisterResourceModule(&module), 2000);
    backend().flush();
    auto* menuBar = widgetOf(withMenu)->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    QMenu* dropDown = menuBar->actions().at(0)->menu();
    ASSERT_NE(dropDown, nullptr);
    struct Expected {
        const char* name;
        const char* key;
    } expected[] = {{"Add...", "Ctrl Ins"}, {"Exit", "Alt-X"}, {"Plain", ""}};
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(dropDown);
    ASSERT_EQ(menu->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        QAccessibleInterface* entry = menu->child(i);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->role(), QAccessible::MenuItem);
        EXPECT_EQ(entry->text(QAccessible::Name), expected[i].name);
        ASSERT_NE(entry->actionInterface(), nullptr);
        const QString press = QAccessibleActionInterface::pressAction();
        EXPECT_EQ(entry->actionInterface()->keyBindingsForAction(press).join(';'), expected[i].key);
        EXPECT_EQ(entry->parent()->object(), dropDown);
    }
    QAccessibleInterface* title = QAccessible::queryAccessibleInterface(menuBar)->child(0);
    EXPECT_EQ(title->text(QAccessible::Name), "Software");
    EXPECT_EQ(title->child(0)->object(), dropDown);
    WinDestroyWindow(withMenu);
}

}  // namespace
