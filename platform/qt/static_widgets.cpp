#include "platform/qt/static_widgets.h"

#include <algorithm>

#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include "platform/pm/styles.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/mnemonic_text.h"
#include "platform/qt/pictures.h"
#include "platform/qt/qstring_cp437.h"

namespace pmqt {

namespace {

Qt::Alignment horizontal(ULONG style)
{
    if (style & DT_CENTER)
        return Qt::AlignHCenter;
    if (style & DT_RIGHT)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

Qt::Alignment vertical(ULONG style)
{
    if (style & DT_VCENTER)
        return Qt::AlignVCenter;
    if (style & DT_BOTTOM)
        return Qt::AlignBottom;
    return Qt::AlignTop;
}

// "~" is a mnemonic marker only with DT_MNEMONIC; otherwise it is shown.
QString shownText(const WindowSnapshot& window)
{
    return (window.style & DT_MNEMONIC) ? textWithoutMnemonic(window.text) : FromCp437(window.text);
}

}  // namespace

Qt::Alignment alignmentOf(ULONG style)
{
    return horizontal(style) | vertical(style);
}

QFont FontFittingHeight(const QFont& font, int height)
{
    if (height <= 0 || QFontMetrics(font).height() <= height)
        return font;
    QFont fitted = font;
    for (int pixels = QFontInfo(font).pixelSize() - 1; pixels > 0; --pixels) {
        fitted.setPixelSize(pixels);
        if (QFontMetrics(fitted).height() <= height)
            break;
    }
    return fitted;
}

namespace {

// A mapped face can be taller than the one the template was laid out for: a
// one-line text then shrinks until it fits its height, rather than losing its
// descenders.
class TextLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QFont fitted = FontFittingHeight(font(), contentsRect().height());
        if (wordWrap() || fitted == font()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setFont(fitted);
        style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(),
                              text(), foregroundRole());
    }
};

}  // namespace

QLabel* createTextLabel(QWidget* parent)
{
    auto* label = new TextLabel(parent);
    label->setTextFormat(Qt::PlainText);  // never read a text as markup
    return label;
}

void syncTextLabel(QLabel& label, const WindowSnapshot& window)
{
    QString text = shownText(window);
    label.setText(text);
    label.setAlignment(alignmentOf(window.style));
    label.setWordWrap((window.style & DT_WORDBREAK) != 0);
    label.setAccessibleName(text);
}

namespace {

// A group box drawn as the template lays it out: its top edge runs through
// the middle of the title, so the title stays within the box's rectangle and
// clear of the first control below it. It only frames the controls inside
// it: clicks go through to them.
class GroupBoxFrame : public QGroupBox {
public:
    explicit GroupBoxFrame(QWidget* parent) : QGroupBox(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Drawn here: the style's group box frame leaves a whole title's
        // height above it.
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const QRectF frame =
            QRectF(rect().adjusted(0, metrics.height() / 2, 0, 0)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRoundedRect(frame, 2, 2);
        if (title().isEmpty())
            return;
        const int indent = metrics.averageCharWidth();
        const QRect text(indent, 0, metrics.horizontalAdvance(title()) + indent, metrics.height());
        painter.fillRect(text, palette().window());
        style()->drawItemText(&painter, text, Qt::AlignCenter, palette(), isEnabled(), title(),
                              QPalette::WindowText);
    }
};

}  // namespace

QGroupBox* CreateGroupBox(QWidget* parent)
{
    return new GroupBoxFrame(parent);
}

void syncGroupBox(QGroupBox& box, const WindowSnapshot& window)
{
    QString title = shownText(window);
    box.setTitle(title);
    box.setAccessibleName(title);
}

QLabel* createPictureLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    markAsPicture(*label);
    return label;
}

void syncPictureLabel(QLabel& label, const WindowSnapshot& window)
{
    if (window.picture) {
        // An icon drawn larger than the pointer size its control has is
        // drawn to fit, never cut off.
        const qreal ratio = label.devicePixelRatioF();
        QPixmap pixmap = resourcePixmap(*window.picture, ratio);
        const QSize room(std::max(1, static_cast<int>(window.rect.cx)),
                         std::max(1, static_cast<int>(window.rect.cy)));
        const QSizeF shown = pixmap.deviceIndependentSize();
        if (shown.width() > room.width() || shown.height() > room.height()) {
            // Scaled in the screen's own pixels, so that it stays sharp there.
            pixmap = pixmap.scaled(room * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            pixmap.setDevicePixelRatio(ratio);
        }
        label.setPixmap(pixmap);
        label.setAccessibleName(window.picture->name ? QString::fromUtf8(window.picture->name) : QString());
    } else if (window.systemIcon) {
        int size = std::max(1, static_cast<int>(std::min(window.rect.cx, window.rect.cy)));
        label.setPixmap(systemIconPixmap(window.systemIcon, size));
        label.setAccessibleName(systemIconName(window.systemIcon));
    } else {
        label.clear();
    }
}

}  // namespace pmqt
