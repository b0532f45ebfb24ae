#include "platform/qt/user_input.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWidget>

#include "platform/pm/frame.h"
#include "platform/pm/styles.h"
#include "platform/pm/win.h"
#include "platform/qt/entry_field_widgets.h"
#include "platform/qt/chooser_widgets.h"
#include "platform/qt/key_translation.h"
#include "platform/qt/window_mirror.h"

namespace pmqt {

namespace {

MPARAM twoShorts(LONG low, LONG high)
{
    return MPFROM2SHORT(static_cast<USHORT>(low), static_cast<USHORT>(high));
}

USHORT stateOf(Qt::WindowStates state)
{
    if (state & Qt::WindowMinimized)
        return SWP_MINIMIZE;
    if (state & Qt::WindowMaximized)
        return SWP_MAXIMIZE;
    return SWP_RESTORE;
}

USHORT stateOf(const WindowSnapshot& window)
{
    if (window.minimized)
        return SWP_MINIMIZE;
    if (window.maximized)
        return SWP_MAXIMIZE;
    return SWP_RESTORE;
}

}  // namespace

bool isMenuWidget(const QWidget* widget)
{
    if (widget && widget->window()->windowType() == Qt::Popup)
        return true;  // a combo box's open list, like a menu
    for (; widget; widget = widget->parentWidget())
        if (qobject_cast<const QMenu*>(widget) || qobject_cast<const QMenuBar*>(widget))
            return true;
    return false;
}

UserInput::UserInput(WindowMirror& mirror) : mirror_(mirror)
{
}

bool UserInput::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    QWidget& widget = static_cast<QWidget&>(*watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPressed(widget, static_cast<QKeyEvent&>(*event));
    case QEvent::KeyRelease:
        return keyReleased(widget);
    case QEvent::MouseMove:
        pointerMoved(widget, static_cast<QMouseEvent&>(*event));
        return false;
    case QEvent::MouseButtonPress:
        pointerPressed(widget, static_cast<QMouseEvent&>(*event));
        return false;
    case QEvent::MouseButtonDblClick:
        return doubleClicked(widget);
    case QEvent::Close:
        return closeRequested(widget, *event);
    case QEvent::Move:
    case QEvent::Resize:
        geometryChanged(widget);
        return false;
    case QEvent::WindowStateChange:
        stateChanged(widget);
        return false;
    case QEvent::Show:
        framed(widget);
        return false;
    case QEvent::WindowActivate:
        framed(widget);
        activated(widget);
        return false;
    default:
        return false;
    }
}

// Keys go to the window with the model's focus; Qt's widgets never see them,
// but for menus and the font and file choosers, which work their own.
bool UserInput::keyPressed(QWidget& widget, const QKeyEvent& event)
{
    HWND hwnd = WindowMirror::windowOf(&widget);
    if (!hwnd || isMenuWidget(&widget) || IsOwnKeysChooser(&widget))
        return false;
    if (takeClipboardKey(mirror_.widgetOf(WinQueryFocus(HWND_DESKTOP)), event))
        return true;
    // Routed when handled, so a key typed after Tab reaches the next field.
    const Typing typing = translateTyping(event);
    for (const CharMessage& message : typing.messages)
        PmPostKey(hwnd, message.mp1, message.mp2);
    if (typing.refused)
        WinAlarm(HWND_DESKTOP, WA_WARNING);
    return true;
}

bool UserInput::keyReleased(QWidget& widget)
{
    return WindowMirror::windowOf(&widget) != 0 && !isMenuWidget(&widget) && !IsOwnKeysChooser(&widget);
}

bool UserInput::seenBefore(const QMouseEvent& event)
{
    bool same = event.timestamp() == lastMouseTime_ && event.globalPosition() == lastMousePosition_ &&
                event.type() == lastMouseType_;
    lastMouseTime_ = event.timestamp();
    lastMousePosition_ = event.globalPosition();
    lastMouseType_ = event.type();
    return same;
}

void UserInput::pointerMoved(QWidget& widget, const QMouseEvent& event)
{
    HWND hwnd = WindowMirror::windowOf(&widget);
    if (!hwnd || qobject_cast<QMenu*>(&widget) || seenBefore(event))
        return;
    QWidget* shown = mirror_.widgetOf(hwnd);
    if (!shown)
        return;
    underPointer_ = shown;
    POINTL point = pointFromQt(shown->mapFromGlobal(event.globalPosition()).toPoint(), shown->height());
    WinPostMsg(hwnd, WM_MOUSEMOVE, twoShorts(point.x, point.y), 0);
}

void UserInput::pointerPressed(QWidget& widget, const QMouseEvent& event)
{
    HWND hwnd = WindowMirror::windowOf(&widget);
    if (!hwnd || isMenuWidget(&widget) || seenBefore(event))
        return;
    if (WinQueryFocus(HWND_DESKTOP) != hwnd)
        WinPostMsg(hwnd, PMM_USERFOCUS, 0, 0);
}

// Qt would take a double click for a second press; the model hears it as one.
bool UserInput::doubleClicked(QWidget& widget)
{
    HWND hwnd = WindowMirror::ownWindowOf(&widget);
    if (!hwnd || !qobject_cast<QAbstractButton*>(&widget))
        return false;
    WinPostMsg(hwnd, PMM_USERCLICK, 1, 0);
    return true;
}

// The window manager's close button asks; the frame decides.
bool UserInput::closeRequested(QWidget& widget, QEvent& event)
{
    HWND hwnd = WindowMirror::ownWindowOf(&widget);
    if (!hwnd || !widget.isWindow())
        return false;
    event.ignore();
    WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    return true;
}

void UserInput::geometryChanged(QWidget& widget)
{
    HWND hwnd = WindowMirror::ownWindowOf(&widget);
    if (!hwnd || !widget.isWindow() || !widget.isVisible() || mirror_.applyingModel() ||
        (widget.windowState() & Qt::WindowMinimized))
        return;
    // Once the window manager has framed the window, the model is placed
    // anew inside the frame: this move was the window manager's, not the user's.
    if (mirror_.refreshFrameMargins(hwnd, widget))
        return;
    WindowSnapshot window;
    if (!takeSnapshot(hwnd, &window))
        return;
    QRect shown =
        (widget.geometry() + mirror_.qtFrameMargins(hwnd)).translated(-WindowMirror::screenOrigin());
    PmRect rect = fromQtRect(shown, window.parentCy);
    if (rect == window.rect)
        return;
    if (rect.cx != window.rect.cx || rect.cy != window.rect.cy)
        WinPostMsg(hwnd, PMM_USERSIZE, static_cast<ULONG>(rect.cx), static_cast<ULONG>(rect.cy));
    if (rect.x != window.rect.x || rect.y != window.rect.y)
        WinPostMsg(hwnd, PMM_USERMOVE, static_cast<MPARAM>(static_cast<ULONG>(rect.x)),
                   static_cast<MPARAM>(static_cast<ULONG>(rect.y)));
    mirror_.noteUserGeometry(hwnd, rect);
}

void UserInput::stateChanged(QWidget& widget)
{
    HWND hwnd = WindowMirror::ownWindowOf(&widget);
    if (!hwnd || !widget.isWindow() || mirror_.applyingModel())
        return;
    WindowSnapshot window;
    if (!takeSnapshot(hwnd, &window))
        return;
    USHORT state = stateOf(widget.windowState());
    if (state != stateOf(window))
        WinPostMsg(hwnd, PMM_USERSTATE, state, 0);
}

// Shown or activated: by now the window manager may have framed the window.
void UserInput::framed(QWidget& widget)
{
    HWND hwnd = WindowMirror::ownWindowOf(&widget);
    if (hwnd && widget.isWindow())
        mirror_.refreshFrameMargins(hwnd, widget);
}

// Activated by the window manager (a click, a task switcher): the model's
// focus moves into that window unless it is there already.
void UserInput::activated(QWidget& widget)
{
    HWND hwnd = WindowMirror::ownWindowOf(&widget);
    if (!hwnd || !widget.isWindow() || mirror_.applyingModel())
        return;
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    if (!focus || pm::frameOf(focus) != hwnd)
        WinPostMsg(hwnd, PMM_USERFOCUS, 0, 0);
}

}  // namespace pmqt
