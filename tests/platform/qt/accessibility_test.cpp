// What a screen reader learns of the controls: a field is named by the
// static text before it and related to it, and a radio button is a radio
// button whose check the model keeps.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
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
    HWND item(PCSZ className, PCSZ text, ULONG style, USHORT id)
    {
        return WinCreateWindow(client, className, text, WS_VISIBLE | style, 10, 10, 120, 24, client,
                               HWND_BOTTOM, id, nullptr, nullptr);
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
        if (auto* combo = dynamic_cast<pmqt::ModelComboBox*>(widgetOf(field)))
            EXPECT_EQ(labelOf(QAccessible::queryAccessibleInterface(&combo->field())), "Name:")
                << "Qt's box itself, where the reader's focus is";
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

}  // namespace
