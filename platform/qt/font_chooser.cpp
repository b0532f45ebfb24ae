/*
 * Carries one font choice from the model into Qt's font dialog and back. The first sync turns the
 * window's snapshot into a QFont, adds a Help button if one is asked for and dresses the sample;
 * later syncs touch only the title, so what the user has picked meanwhile stays. The end of the
 * dialog, the Help button and F1 are all posted to the window handle. Sizes cross in both
 * directions as fixed point, 65536 to the point.
 */
#include "platform/qt/font_chooser.h"

#include <cmath>

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "platform/pm/presparams.h"
#include "platform/pm/styles.h"
#include "platform/qt/appearance.h"
#include "platform/qt/font_mapping.h"
#include "platform/qt/qstring_cp437.h"

namespace pmqt {

namespace {

constexpr int kDefaultPointSize = 10;

QFont fontOf(const WindowSnapshot& window)
{
    const FontChooserSnapshot& shown = window.fontChooser;
    // 786432 gives 12.0 points; zero or a negative size falls back to 10.
    const double points = shown.pointSize > 0 ? shown.pointSize / 65536.0 : kDefaultPointSize;
    QFont font;
    if (!shown.face.family.empty()) {
        pm::FontNameSize name;
        // This name holds whole points only, so 10.5 is cut to 10 and anything below 1 is raised
        // to 1; setPointSizeF below puts the exact size back.
        name.pointSize = std::max(1, static_cast<int>(points));
        name.face = pm::JoinFaceName(shown.face);
        name.parts = shown.face;
        font = QtFont(name);
    }
    font.setPointSizeF(points);
    return font;
}

// The sample is the line edit in the chooser's "Sample" group.
QLineEdit* sampleOf(QFontDialog& chooser)
{
    // Qt has no accessor for the sample, so it is found by its surroundings: the first group box
    // with exactly one line edit. The result is null when no group fits, and callers must test for
    // it.
    for (QGroupBox* group : chooser.findChildren<QGroupBox*>())
        if (auto edits = group->findChildren<QLineEdit*>(); edits.size() == 1)
            return edits.front();
    return nullptr;
}

}  // namespace

ModelFontChooser::ModelFontChooser(HWND hwnd) : QFontDialog(nullptr), hwnd_(hwnd)
{
    // Qt's own chooser, so that it can carry a Help button and be worked
    // from the keyboard like the rest of the program.
    setOption(QFontDialog::DontUseNativeDialog);
    connect(this, &QDialog::accepted, this, [this] {
        // The choice goes ahead of the button that ends the dialog.
        PmPostFontChoice(hwnd_, ChoiceOf(currentFont()));
        PmPostFontDialogButton(hwnd_, DID_OK);
    });
    connect(this, &QDialog::rejected, this, [this] { PmPostFontDialogButton(hwnd_, DID_CANCEL); });
}

PmFontChoice ModelFontChooser::ChoiceOf(const QFont& font)
{
    PmFontChoice choice;
    choice.family = toCp437(FamilyWithoutFoundry(font.family()));
    // DemiBold and heavier count as bold, so Medium becomes Normal; below, oblique counts as
    // italic.
    choice.weight = font.weight() >= QFont::DemiBold ? pm::FontWeight::Bold : pm::FontWeight::Normal;
    choice.slant = font.style() == QFont::StyleNormal ? pm::FontSlant::Upright : pm::FontSlant::Italic;
    // A font sized in pixels reports -1 here, and the choice then keeps its initial size. 10.5
    // points become 688128.
    if (font.pointSizeF() > 0)
        choice.pointSize = static_cast<FIXED>(std::lround(font.pointSizeF() * 65536.0));
    return choice;
}

void ModelFontChooser::sync(const WindowSnapshot& window)
{
    setWindowTitle(FromCp437(window.title));
    if (!opened_) {
        open(window);
        opened_ = true;
    }
}

void ModelFontChooser::open(const WindowSnapshot& window)
{
    setCurrentFont(fontOf(window));
    if (window.fontChooser.helpButton)
        addHelpButton();
    showPreview(window);
}

void ModelFontChooser::addHelpButton()
{
    auto* buttons = findChild<QDialogButtonBox*>();
    // Without a button box helpButton_ stays false, so F1 is left to the base class too.
    if (!buttons)
        return;
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    help->setText(tr("&Help"));
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { PmPostFontDialogButton(hwnd_, DID_HELP_BUTTON); });
    helpButton_ = true;
}

// F1, which none of the chooser's own widgets takes, asks for help as the
// button does.
void ModelFontChooser::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier && helpButton_) {
        event->accept();
        PmPostFontDialogButton(hwnd_, DID_HELP_BUTTON);
        return;
    }
    QFontDialog::keyPressEvent(event);
}

void ModelFontChooser::showPreview(const WindowSnapshot& window)
{
    QLineEdit* sample = sampleOf(*this);
    if (!sample)
        return;
    const FontChooserSnapshot& shown = window.fontChooser;
    if (!shown.preview.empty())
        sample->setText(FromCp437(shown.preview));
    QPalette palette = sample->palette();
    ULONG rgb = 0;
    // Each colour stands alone: an index that does not convert leaves the palette's own colour in
    // place.
    if (PmColorIndexToRgb(shown.clrFore, &rgb))
        palette.setColor(QPalette::Text, colorFromRgb(rgb));
    if (PmColorIndexToRgb(shown.clrBack, &rgb))
        palette.setColor(QPalette::Base, colorFromRgb(rgb));
    sample->setPalette(palette);
}

bool IsFontChooserWidget(const QWidget* widget)
{
    return widget && dynamic_cast<const ModelFontChooser*>(widget->window()) != nullptr;
}

}  // namespace pmqt
