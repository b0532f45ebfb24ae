// The font dialog drawn with Qt's font chooser: it opens on the model's face
// and size with the sample text and a Help button, works its own keys, and
// what the user picks comes back named as the program names its faces.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <functional>

#include "platform/qt/font_chooser.h"
#include "platform/qt/font_mapping.h"
#include "tests/platform/qt/qt_session.h"

namespace {

using pmqt::ModelFontChooser;

ModelFontChooser* shownChooser()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* chooser = dynamic_cast<ModelFontChooser*>(w); chooser && chooser->isVisible())
            return chooser;
    return nullptr;
}

void press(QWidget& widget, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &up);
}

// The family Qt shows for one of the program's faces here.
QString familyShownFor(const char* fontNameSize)
{
    return QFontInfo(pmqt::QtFont(fontNameSize)).family();
}

class FontChooser : public qt_testing::QtSession {
protected:
    HWND frame = 0;
    HWND client = 0;
    std::vector<ULONG> ownerHeard;  // WM_HELP at the owner

    void SetUp() override
    {
        QtSession::SetUp();
        frame = makeFrame("Owner", 100, 100, 400, 300, &client);
    }
    void TearDown() override { WinDestroyWindow(frame); }

    // Runs the dialog on `family` and `size` while `user` acts on the chooser
    // once it shows; returns the record afterwards.
    FONTDLG run(const char* family, FIXED size, const std::function<void(ModelFontChooser&)>& user)
    {
        static char familyBuffer[64];
        std::strncpy(familyBuffer, family, sizeof familyBuffer - 1);
        FONTDLG fd{};
        fd.cbSize = sizeof fd;
        fd.pszPreview = "Ahoy Mates!";
        fd.pszFamilyname = familyBuffer;
        fd.usFamilyBufLen = sizeof familyBuffer;
        fd.fxPointSize = size;
        fd.fl = FNTS_CENTER | FNTS_HELPBUTTON | FNTS_INITFROMFATTRS;
        fd.clrFore = CLR_BLACK;
        fd.clrBack = CLR_WHITE;
        fd.fAttrs.usCodePage = 437;
        QTimer poll;
        bool acted = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            ModelFontChooser* chooser = shownChooser();
            if (!chooser || acted)
                return;
            acted = true;
            user(*chooser);
        });
        poll.start(10);
        // The watchdog ends a dialog nobody closes.
        EXPECT_NE(WinFontDlg(HWND_DESKTOP, client, &fd), 0u);
        EXPECT_TRUE(acted);
        return fd;
    }
};

}  // namespace

TEST_F(FontChooser, OpensOnTheModelsFaceAndSizeWithTheSampleAndHelp)
{
    QFont opened;
    QString sample, title;
    bool helpButton = false;
    FONTDLG fd = run("Tms Rmn Italic", MAKEFIXED(24, 0), [&](ModelFontChooser& chooser) {
        opened = chooser.currentFont();
        title = chooser.windowTitle();
        for (QGroupBox* group : chooser.findChildren<QGroupBox*>())
            if (auto edits = group->findChildren<QLineEdit*>(); edits.size() == 1)
                sample = edits.front()->text();
        auto* buttons = chooser.findChild<QDialogButtonBox*>();
        helpButton = buttons && buttons->button(QDialogButtonBox::Help);
        press(chooser, Qt::Key_Escape);
    });
    EXPECT_EQ(fd.lReturn, static_cast<LONG>(DID_CANCEL)) << "Escape is the chooser's own";
    EXPECT_EQ(QFontInfo(opened).family(), familyShownFor("24.Tms Rmn Italic"));
    EXPECT_EQ(opened.pointSize(), 24);
    EXPECT_TRUE(opened.italic());
    EXPECT_EQ(sample, "Ahoy Mates!");
    EXPECT_EQ(title, "Font");
    EXPECT_TRUE(helpButton);
}

TEST_F(FontChooser, EnterTakesTheChoiceNamedAsTheProgramNamesItsFaces)
{
    struct Case {
        const char* name;
        QString picked;  // the family picked in the chooser
        bool bold;
        int points;
        const char* family;  // what comes back, before the style words; nullptr: the family picked
    };
    const QString serif = familyShownFor("10.Tms Rmn");
    const QString sans = familyShownFor("10.Helv");
    const QString mono = familyShownFor("10.Courier");
    std::vector<Case> cases = {
        {"the family Tms Rmn shows here", serif, false, 24, "Tms Rmn"},
        {"the family Helv shows here, bold", sans, true, 12, "Helv"},
        {"the family Courier shows here", mono, false, 8, "Courier"},
    };
    // A family none of the program's faces shows comes back by its own name.
    for (const QString& other : {QString("DejaVu Serif"), QString("Liberation Serif"), QString("C059")})
        if (QFontDatabase::hasFamily(other) && other != serif && other != sans && other != mono) {
            cases.push_back({"another family", other, false, 16, nullptr});
            break;
        }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFont taken;
        FONTDLG fd = run("Helv", MAKEFIXED(10, 0), [&](ModelFontChooser& chooser) {
            QFont pick(c.picked);
            pick.setPointSize(c.points);
            pick.setBold(c.bold);
            chooser.setCurrentFont(pick);
            taken = chooser.currentFont();  // the chooser may settle on another style of the family
            press(chooser, Qt::Key_Return);
        });
        const std::string expected = std::string(c.family ? c.family : c.picked.toStdString().c_str()) +
                                     (taken.bold() ? " Bold" : "") + (taken.italic() ? " Italic" : "");
        EXPECT_EQ(fd.lReturn, static_cast<LONG>(DID_OK));
        EXPECT_EQ(std::string(fd.fAttrs.szFacename), expected);
        EXPECT_EQ(FIXEDINT(fd.fxPointSize), c.points);
        EXPECT_EQ((fd.fAttrs.fsSelection & FATTR_SEL_BOLD) != 0, taken.bold());
        EXPECT_EQ(taken.bold(), c.bold);
    }
}

TEST_F(FontChooser, TheHelpButtonAndF1ReachTheOwnerAndTheDialogStays)
{
    static std::vector<ULONG>* heard = nullptr;
    heard = &ownerHeard;
    PFNWP before = WinSubclassWindow(client, [](HWND, ULONG msg, MPARAM, MPARAM) -> MRESULT {
        if (msg == WM_HELP)
            heard->push_back(msg);
        return 0;
    });
    QString helpText;
    FONTDLG fd = run("Helv", MAKEFIXED(10, 0), [&](ModelFontChooser& chooser) {
        QPushButton* help = chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help);
        helpText = help->text();
        help->click();
        // F1 in the family field, which leaves the key to the dialog.
        press(*chooser.findChild<QLineEdit*>(), Qt::Key_F1);
        // Help is handled, then Cancel ends the dialog.
        QTimer::singleShot(50, &chooser, [&chooser] {
            chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        });
    });
    WinSubclassWindow(client, before);
    EXPECT_EQ(ownerHeard, (std::vector<ULONG>{WM_HELP, WM_HELP}));
    EXPECT_EQ(helpText, "&Help") << "Alt+H presses it";
    EXPECT_EQ(fd.lReturn, static_cast<LONG>(DID_CANCEL));
}

TEST(FontChoice, TheChoosersFoundryIsNotPartOfTheFamily)
{
    struct Case {
        const char* family;
        const char* heard;
    };
    const Case cases[] = {
        {"Nimbus Roman [urw]", "Nimbus Roman"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"Odd [name] Sans", "Odd [name] Sans"},
    };
    for (const Case& c : cases) {
        QFont font;
        font.setFamily(c.family);
        EXPECT_EQ(ModelFontChooser::ChoiceOf(font).family, c.heard) << c.family;
    }
}
