/*
 * Answers a screen reader's questions about spin buttons, combo box fields and labels that show
 * pictures. The answers are worked out at each call, from the Qt widget or, for a spin button's
 * number and limits, from the layer's reading of its window. A reader reaches the value, text and
 * image methods through interface_cast, which decides what each object offers; everything not
 * handled here falls back to QAccessibleWidget. The combo box presents its list as a single child
 * and lets the reader open or close it.
 */
#include "platform/qt/accessible_fields.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

#include "platform/pm/controls/spin_button.h"
#include "platform/qt/spin_button_widgets.h"
#include "platform/qt/window_mirror.h"

namespace pmqt {

AccessibleSpinButton::AccessibleSpinButton(ModelSpinButton* spin) : QAccessibleWidget(spin, QAccessible::SpinBox)
{
}

HWND AccessibleSpinButton::hwnd() const
{
    return WindowMirror::ownWindowOf(widget());
}

QString AccessibleSpinButton::shown() const
{
    // The cast holds because the constructor accepts nothing but a ModelSpinButton.
    return static_cast<const ModelSpinButton*>(widget())->shownText();
}

QString AccessibleSpinButton::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return shown();
    return QAccessibleWidget::text(t);
}

// A spin button of texts has no number to tell: its text is what it shows.
void* AccessibleSpinButton::interface_cast(QAccessible::InterfaceType type)
{
    // Asked at each call, so the answer follows the control if it changes between numbers and
    // texts. The static_cast matters: the result travels as void*, so it must already point at the
    // requested base part of the object.
    if (type == QAccessible::ValueInterface)
        return pm::spinReadingOf(hwnd()).numeric ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant AccessibleSpinButton::currentValue() const
{
    return static_cast<int>(pm::spinReadingOf(hwnd()).value);
}

QVariant AccessibleSpinButton::maximumValue() const
{
    return static_cast<int>(pm::spinReadingOf(hwnd()).upper);
}

QVariant AccessibleSpinButton::minimumValue() const
{
    return static_cast<int>(pm::spinReadingOf(hwnd()).lower);
}

// Reports an empty selection at offset 0, whatever the field shows.
void AccessibleSpinButton::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
}

QString AccessibleSpinButton::text(int startOffset, int endOffset) const
{
    // The end offset is exclusive: 1 to 3 of "Monday" gives "on".
    return shown().mid(startOffset, endOffset - startOffset);
}

int AccessibleSpinButton::characterCount() const
{
    return static_cast<int>(shown().size());
}

// The whole text is described as one run without attributes, so a reader stepping by runs covers
// it in one step.
QString AccessibleSpinButton::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

AccessibleComboField::AccessibleComboField(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox)
{
}

QComboBox* AccessibleComboField::box() const
{
    return static_cast<QComboBox*>(widget());
}

// The holder around the box carries the label's name.
QString AccessibleComboField::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        // A name set on the box itself wins over the holder's.
        if (!box()->accessibleName().isEmpty())
            return box()->accessibleName();
        return box()->parentWidget() ? box()->parentWidget()->accessibleName() : QString();
    case QAccessible::Value:
        return box()->currentText();
    default:
        return QAccessibleWidget::text(t);
    }
}

int AccessibleComboField::childCount() const
{
    // Must agree with child() and indexOfChild(): the list view is the one child, at index 0.
    return box()->view() ? 1 : 0;
}

QAccessibleInterface* AccessibleComboField::child(int index) const
{
    return index == 0 && box()->view() ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
}

int AccessibleComboField::indexOfChild(const QAccessibleInterface* child) const
{
    return child && child->object() == box()->view() ? 0 : -1;
}

QStringList AccessibleComboField::actionNames() const
{
    // Replaces the base class's actions instead of adding to them, matching doAction(), which
    // ignores every other name.
    return {showMenuAction()};
}

// The list opens as on a click; a choice in it goes to the model.
void AccessibleComboField::doAction(const QString& actionName)
{
    if (actionName != showMenuAction())
        return;
    // The same action closes a list that is already open.
    if (box()->view() && box()->view()->isVisible())
        box()->hidePopup();
    else
        box()->showPopup();
}

AccessiblePicture::AccessiblePicture(QLabel* label) : QAccessibleWidget(label, QAccessible::Graphic)
{
}

QString AccessiblePicture::text(QAccessible::Text t) const
{
    if (t == QAccessible::Description)
        return imageDescription();
    return QAccessibleWidget::text(t);
}

void* AccessiblePicture::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ImageInterface)
        return static_cast<QAccessibleImageInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// The shown texts of the siblings that lie within the picture, as a speech
// balloon over the pirate does, in their order.
QString AccessiblePicture::imageDescription() const
{
    QStringList texts;
    const QWidget* picture = widget();
    if (!picture->parentWidget())
        return {};
    for (QObject* object : picture->parentWidget()->children()) {
        auto* text = qobject_cast<QLabel*>(object);
        // Visibility is tested relative to the parent, so the description does not become empty
        // merely because the whole window is hidden. The picture is a label among these children
        // too and must be left out.
        if (!text || text == picture || !text->isVisibleTo(picture->parentWidget()) || text->text().isEmpty())
            continue;
        // Both rectangles are relative to the same parent and compare directly. The text must lie
        // wholly inside: in a 100 by 100 picture at (0, 0), a 40 by 20 label at (10, 10) counts,
        // while one at (80, 10) sticks out and does not.
        if (picture->geometry().contains(text->geometry()))
            texts << text->text();
    }
    return texts.join(QLatin1Char(' '));
}

QSize AccessiblePicture::imageSize() const
{
    return widget()->size();
}

QPoint AccessiblePicture::imagePosition() const
{
    // Given in screen coordinates, unlike the parent-relative geometry used for the description.
    return widget()->mapToGlobal(QPoint(0, 0));
}

}  // namespace pmqt
