#include "platform/qt/entry_field_widgets.h"

#include <algorithm>

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

#include "platform/pm/controls/entry_field.h"
#include "platform/pm/styles.h"
#include "platform/pm/win.h"
#include "platform/qt/qstring_cp437.h"

namespace pmqt {

namespace {

// The field as the model has it, read in one go.
struct FieldView {
    bool exists = false;
    std::string text;  // code page 437
    int anchor = 0;
    int cursor = 0;
    ULONG style = 0;

    bool hasSelection() const { return anchor != cursor; }
    bool editable() const { return !(style & ES_READONLY); }
};

FieldView viewOf(HWND hwnd)
{
    pm::WindowLockGuard lock(pm::windowLock());
    const pm::Window* w = pm::findWindow(hwnd);
    auto* state = pm::controlState<pm::EntryFieldState>(hwnd);
    if (!w || !state)
        return {};
    const auto within = [&](std::size_t at) { return static_cast<int>(std::min(at, w->text.size())); };
    return {true, w->text, within(state->anchor), within(state->cursor), w->style};
}

Qt::Alignment alignmentOf(ULONG style)
{
    if (style & ES_RIGHT)
        return Qt::AlignRight | Qt::AlignVCenter;
    if (style & ES_CENTER)
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

bool isBlank(QChar ch)
{
    return ch == u' ';
}

}  // namespace

ModelEntryField::ModelEntryField(HWND hwnd, QWidget* parent) : QLineEdit(parent), hwnd_(hwnd)
{
    setTextMargins(0, 0, 0, 0);
    setAcceptDrops(false);  // a drop would edit the text behind the model's back
    setDragEnabled(false);
}

void ModelEntryField::sync(const WindowSnapshot& window)
{
    fieldRect_ = toQtRect(window.rect, window.parentCy);
    hasMargin_ = (window.style & ES_MARGIN) != 0;
    setFrame(hasMargin_);
    setReadOnly((window.style & ES_READONLY) != 0);
    setAlignment(alignmentOf(window.style));
    place();
    showSelection();
}

void ModelEntryField::showSelection()
{
    const FieldView field = viewOf(hwnd_);
    if (!field.exists)
        return;
    const QString shown = FromCp437(field.text);
    if (text() != shown)
        setText(shown);
    // Code page 437 has one UTF-16 unit per byte, so positions carry over.
    if (field.hasSelection())
        setSelection(field.anchor, field.cursor - field.anchor);
    else
        setCursorPosition(field.cursor);
}

int ModelEntryField::margin() const
{
    return style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 1;
}

// ES_MARGIN draws the frame around the model's rectangle, outside it, so the
// text has the whole rectangle; the widget grows by the frame.
void ModelEntryField::place()
{
    const int m = hasMargin_ ? margin() : 0;
    placed_ = fieldRect_.adjusted(-m, -m, m, m);
    if (geometry() != placed_) {
        placing_ = true;
        setGeometry(placed_);
        placing_ = false;
    }
}

// A geometry this widget did not give itself is the mirror putting it on the
// model's rectangle.
void ModelEntryField::followMirror()
{
    if (placing_ || geometry() == placed_)
        return;
    fieldRect_ = geometry();
    place();
}

void ModelEntryField::moveEvent(QMoveEvent* event)
{
    QLineEdit::moveEvent(event);
    followMirror();
}

void ModelEntryField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    followMirror();
}

void ModelEntryField::reportSelection(int anchor, int cursor)
{
    WinPostMsg(hwnd_, PMM_USERSETSEL, MPFROM2SHORT(static_cast<USHORT>(anchor), static_cast<USHORT>(cursor)),
               0);
}

// A press places the cursor (Shift: selects from the anchor); a drag selects.
void ModelEntryField::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const int at = cursorPositionAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        const FieldView field = viewOf(hwnd_);
        dragAnchor_ = (event->modifiers() & Qt::ShiftModifier) ? field.anchor : at;
        dragging_ = true;
        lastCursor_ = at;
        reportSelection(dragAnchor_, at);
    } else if (event->button() == Qt::MiddleButton) {
        reportSelection(at, at);
        pasteFrom(QClipboard::Selection);
    }
}

void ModelEntryField::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    const int at = cursorPositionAt(event->position().toPoint());
    if (at != lastCursor_) {
        lastCursor_ = at;
        reportSelection(dragAnchor_, at);
    }
}

void ModelEntryField::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
}

// A double click selects the word under the pointer.
void ModelEntryField::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QString shown = text();
    const int at =
        std::clamp(cursorPositionAt(event->position().toPoint()), 0, static_cast<int>(shown.size()));
    int start = at;
    int end = at;
    while (start > 0 && !isBlank(shown[start - 1]))
        --start;
    while (end < shown.size() && !isBlank(shown[end]))
        ++end;
    reportSelection(start, end);
}

void ModelEntryField::contextMenuEvent(QContextMenuEvent* event)
{
    const FieldView field = viewOf(hwnd_);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Cu&t"), this, [this] { cutSelection(); })
        ->setEnabled(field.hasSelection() && field.editable());
    menu->addAction(QStringLiteral("&Copy"), this, [this] { copySelection(); })
        ->setEnabled(field.hasSelection());
    menu->addAction(QStringLiteral("&Paste"), this, [this] { pasteFrom(QClipboard::Clipboard); })
        ->setEnabled(field.editable() && !QGuiApplication::clipboard()->text().isEmpty());
    menu->addSeparator();
    const int length = static_cast<int>(field.text.size());
    menu->addAction(QStringLiteral("Select &All"), this, [this, length] { reportSelection(0, length); });
    menu->popup(event->globalPos());
}

// Keys reach the model through the back end's own key handling; should one
// arrive here, Qt must not act on it.
void ModelEntryField::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

// Composed characters (dead keys, input methods) are typed into the model
// one by one, as their near form where code page 437 has one; the bell
// tells of one that cannot be typed at all.
void ModelEntryField::inputMethodEvent(QInputMethodEvent* event)
{
    event->accept();
    bool refused = false;
    for (char32_t ch : event->commitString().toUcs4()) {
        const std::string form = typedAsCp437(ch);
        refused = refused || form.empty();
        for (char byte : form)
            if (static_cast<unsigned char>(byte) >= 0x20)
                WinPostMsg(hwnd_, WM_CHAR, MPFROM2SHORT(KC_CHAR, 1),
                           MPFROM2SHORT(static_cast<unsigned char>(byte), 0));
    }
    if (refused)
        WinAlarm(HWND_DESKTOP, WA_WARNING);
}

// Qt drops the selection when the focus leaves; coming back shows the model's.
void ModelEntryField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    showSelection();
}

void ModelEntryField::pasteFrom(QClipboard::Mode mode)
{
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (text.isEmpty())
        return;
    bool dropped = false;
    pm::postEntryFieldPaste(hwnd_, toCp437(text, Unmappable::Nearest, &dropped));
    if (dropped)
        WinAlarm(HWND_DESKTOP, WA_WARNING);
}

void ModelEntryField::copySelection()
{
    const FieldView field = viewOf(hwnd_);
    if (!field.hasSelection())
        return;
    const auto [from, to] = std::minmax(field.anchor, field.cursor);
    QGuiApplication::clipboard()->setText(FromCp437(std::string_view(field.text).substr(from, to - from)));
}

// Cut is a copy and then the Delete key, which the model applies.
void ModelEntryField::cutSelection()
{
    const FieldView field = viewOf(hwnd_);
    if (!field.hasSelection() || !field.editable())
        return;
    copySelection();
    WinPostMsg(hwnd_, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, VK_DELETE));
}

bool ModelEntryField::clipboardKey(const QKeyEvent& event)
{
    if (event.matches(QKeySequence::Paste))
        pasteFrom(QClipboard::Clipboard);
    else if (event.matches(QKeySequence::Copy))
        copySelection();
    else if (event.matches(QKeySequence::Cut))
        cutSelection();
    else
        return false;
    return true;
}

bool takeClipboardKey(QWidget* widget, const QKeyEvent& event)
{
    auto* field = dynamic_cast<ModelEntryField*>(widget);
    return field && field->clipboardKey(event);
}

}  // namespace pmqt
