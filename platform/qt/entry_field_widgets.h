// Entry fields drawn with a QLineEdit that shows the model's text, cursor
// and selection. Qt never edits the text itself: keys reach the model as
// WM_CHAR, clicks and drags as PMM_USERSETSEL, pastes through the field's
// paste box, and the model's answer is drawn.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QRect>

#include "platform/qt/window_snapshot.h"

class QKeyEvent;

namespace pmqt {

class ModelEntryField : public QLineEdit {
public:
    ModelEntryField(HWND hwnd, QWidget* parent);
    void sync(const WindowSnapshot& window);

    // The clipboard keys (paste, copy, cut); true when the key was one.
    bool clipboardKey(const QKeyEvent& event);

    void pasteFrom(QClipboard::Mode mode);
    void copySelection();
    void cutSelection();

    // The rectangle the model gives the field; with ES_MARGIN the frame is
    // drawn around it, outside, so the widget is larger by the frame.
    QRect fieldRect() const { return fieldRect_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSelection();
    void reportSelection(int anchor, int cursor);
    void place();
    void followMirror();
    int margin() const;

    HWND hwnd_;
    bool hasMargin_ = false;  // ES_MARGIN as last drawn
    QRect fieldRect_;         // the model's rectangle, in the parent's Qt coordinates
    QRect placed_;            // the geometry this widget last gave itself
    bool placing_ = false;    // set while it moves itself, so its own events are not taken for the mirror's
    bool dragging_ = false;   // the left button went down in the field
    int dragAnchor_ = 0;      // where that press put the anchor
    int lastCursor_ = -1;     // the cursor last reported during the drag
};

// For the key handling: a clipboard key meant for the entry field shown by
// `widget` (the model's focus window). False for other widgets and keys.
bool takeClipboardKey(QWidget* widget, const QKeyEvent& event);

}  // namespace pmqt
