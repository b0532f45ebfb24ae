// What the user does to the widgets, reported to the model by posting
// messages to the window concerned. Nothing here changes the model or calls
// a window procedure; the model answers by changing its state, which the
// mirror then draws.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include "platform/pm/types.h"

class QKeyEvent;
class QMouseEvent;
#include <QWidget>

namespace pmqt {

class WindowMirror;

class UserInput : public QObject {
public:
    explicit UserInput(WindowMirror& mirror);

    // The widget of the window the pointer was last seen over.
    QWidget* widgetUnderPointer() const { return underPointer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(QWidget& widget, const QKeyEvent& event);
    bool keyReleased(QWidget& widget);
    void pointerMoved(QWidget& widget, const QMouseEvent& event);
    void pointerPressed(QWidget& widget, const QMouseEvent& event);
    bool doubleClicked(QWidget& widget);
    bool closeRequested(QWidget& widget, QEvent& event);
    void geometryChanged(QWidget& widget);
    void stateChanged(QWidget& widget);
    void framed(QWidget& widget);
    void activated(QWidget& widget);
    bool seenBefore(const QMouseEvent& event);

    WindowMirror& mirror_;
    QPointer<QWidget> underPointer_;
    // A mouse event travels up to the parents that do not take it; only the
    // first widget reports it.
    quint64 lastMouseTime_ = 0;
    QPointF lastMousePosition_;
    int lastMouseType_ = 0;
};

// Whether a widget is, or is inside, a menu bar, a drop-down menu or another
// popup (a combo box's open list), which handle their own keys and clicks.
bool isMenuWidget(const QWidget* widget);

}  // namespace pmqt
