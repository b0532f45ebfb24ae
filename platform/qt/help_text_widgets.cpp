/*
 * Draws the lines of a help panel from the model's snapshot and turns scrolling and link clicks
 * into messages to the model. Only sync changes view_; the scroll bar and the wheel merely post
 * the top they want, and the text moves when a later sync brings it. Painting and hit testing
 * share lineRect, so a click meets a link exactly where it was drawn.
 */
#include "platform/qt/help_text_widgets.h"

#include <algorithm>

#include <QAccessible>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>

#include "platform/pm/win.h"
#include "platform/qt/font_mapping.h"
#include "platform/qt/qstring_cp437.h"

namespace pmqt {

namespace {

// Lines the wheel scrolls for one notch, as most programs do.
constexpr int wheelLines = 3;
constexpr int notch = 120;

}  // namespace

ModelHelpText::ModelHelpText(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd), bar_(new QScrollBar(this))
{
    bar_->setOrientation(Qt::Vertical);
    bar_->setFocusPolicy(Qt::NoFocus);
    bar_->hide();
    // setRange and setValue emit this signal too. Without the syncing_ test, sync would post the
    // model's own position back to it as a user's scroll.
    QObject::connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!syncing_)
            askTop(value);
    });
    // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ModelHelpText::sync(const WindowSnapshot& window)
{
    // Taken first, because the accessible text and the scroll bar below are worked out from view_.
    view_ = pm::helpTextSnapshotOf(hwnd_);
    syncAccessibleText(FromCp437(window.text));
    syncing_ = true;
    // The range comes before the value, which the bar clamps: with an old maximum of 100, a new
    // top of 250 would be cut to 100.
    bar_->setRange(0, static_cast<int>(view_.maxTop));
    bar_->setPageStep(std::max(1, static_cast<int>(view_.viewHeight)));
    bar_->setSingleStep(std::max(1, QFontMetrics(QtFont(pm::helpTextFont)).height()));
    bar_->setValue(static_cast<int>(view_.top));
    syncing_ = false;
    bar_->setVisible(view_.maxTop > 0);
    placeScrollBar();
    update();
}

// A screen reader hears the panel's heading, or the link Tab has come to,
// and reads the whole text as the description.
void ModelHelpText::syncAccessibleText(const QString& text)
{
    QString link;
    // A link broken over several lines is joined again: "Printing" and "a file" are read as "Link:
    // Printing a file".
    for (const pm::HelpTextLine& line : view_.layout.lines)
        if (line.kind == pm::HelpLineKind::Link && line.link == view_.currentLink)
            link += (link.isEmpty() ? QString() : QStringLiteral(" ")) + FromCp437(line.text);
    const QString name = link.isEmpty() ? text.section('\n', 0, 0) : QStringLiteral("Link: ") + link;
    setAccessibleDescription(text.section('\n', 2));
    // The event is sent only for a new name; otherwise each sync, even after a mere scroll, would
    // announce the name again.
    if (name == accessibleName())
        return;
    setAccessibleName(name);
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void ModelHelpText::askTop(int top)
{
    // Scrolling up past the start gives a negative top, which the unsigned cast would turn into a
    // huge one. The upper end is not limited here.
    WinPostMsg(hwnd_, PMM_USERSCROLL, MPFROMLONG(static_cast<ULONG>(std::max(0, top))), 0);
}

void ModelHelpText::placeScrollBar()
{
    bar_->setGeometry(width() - pm::helpTextScrollBarWidth, 0, pm::helpTextScrollBarWidth, height());
}

QRect ModelHelpText::textArea() const
{
    // The scroll bar's strip is left out even while the bar is hidden.
    return QRect(0, pm::helpTextMargin, width() - pm::helpTextScrollBarWidth, height() - 2 * pm::helpTextMargin);
}

QRect ModelHelpText::lineRect(const pm::HelpTextLine& line) const
{
    const QFontMetrics metrics(QtFont(pm::helpFontOf(line.kind)));
    // Layout positions count from the start of the text: with top at 60, a line at y 100 is drawn
    // 40 pixels below the margin.
    return QRect(pm::helpTextMargin + static_cast<int>(line.x),
                 pm::helpTextMargin + static_cast<int>(line.y - view_.top),
                 metrics.horizontalAdvance(FromCp437(line.text)), static_cast<int>(line.height));
}

void ModelHelpText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Keeps lines that are partly scrolled out from being drawn over the margins.
    painter.setClipRect(textArea());
    for (const pm::HelpTextLine& line : view_.layout.lines) {
        const QRect box = lineRect(line);
        if (!box.intersects(textArea()))
            continue;
        QFont font = QtFont(pm::helpFontOf(line.kind));
        const bool link = line.kind == pm::HelpLineKind::Link;
        const bool current = link && line.link == view_.currentLink;
        font.setUnderline(link);
        painter.setFont(font);
        if (current && hasFocus())
            painter.fillRect(box.adjusted(-2, 0, 2, 0), palette().highlight());
        painter.setPen(current && hasFocus() ? palette().color(QPalette::HighlightedText)
                       : link                 ? palette().color(QPalette::Link)
                                              : palette().color(QPalette::Text));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FromCp437(line.text));
        if (current && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = box.adjusted(-2, 0, 2, 0);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}

void ModelHelpText::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // Devices that report pixels scroll by exactly that much; the others go through the notch
    // count.
    int pixels = event->pixelDelta().y();
    if (pixels == 0) {
        // Fine wheels send parts of a notch, which add up here: three steps of 40 make one notch.
        // Division rounds toward zero, so -150 gives -1 and keeps -30.
        wheelRemainder_ += event->angleDelta().y();
        const int notches = wheelRemainder_ / notch;
        wheelRemainder_ -= notches * notch;
        pixels = notches * wheelLines * QFontMetrics(QtFont(pm::helpTextFont)).height();
    }
    if (pixels != 0)
        askTop(static_cast<int>(view_.top) - pixels);
}

// A click on a link follows it; anywhere else the click only takes the focus.
void ModelHelpText::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // A line half scrolled out reaches into the margin, where it is not drawn, so clicks there
    // must not follow it.
    if (!textArea().contains(at))
        return;
    for (const pm::HelpTextLine& line : view_.layout.lines) {
        if (line.kind == pm::HelpLineKind::Link && lineRect(line).contains(at)) {
            WinPostMsg(hwnd_, PMM_USERITEM, MPFROMSHORT(static_cast<USHORT>(line.link)), 0);
            return;
        }
    }
}

void ModelHelpText::resizeEvent(QResizeEvent*)
{
    placeScrollBar();
}

void ModelHelpText::focusInEvent(QFocusEvent*)
{
    // The current link is highlighted only while the widget has the focus, so gaining or losing it
    // needs a repaint.
    update();
}

void ModelHelpText::focusOutEvent(QFocusEvent*)
{
    update();
}

}  // namespace pmqt
