#include "platform/qt/window_mirror.h"

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/pm/backend.h"
#include "platform/pm/styles.h"
#include "platform/pm/win.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/appearance.h"
#include "platform/qt/chooser_widgets.h"
#include "platform/qt/frame_widget.h"
#include "platform/qt/motif_hints.h"
#include "platform/qt/widget_factory.h"

namespace pmqt {

namespace {

// The handle a widget shows, kept on the widget so that a widget deleted
// with its parent takes it along.
constexpr const char* kHandleProperty = "pmHwnd";

constexpr ULONG kEverything = ~0u;

// The id a template gives the texts the program never addresses: labels.
constexpr USHORT kNoId = 0xFFFF;

class Applying {
public:
    explicit Applying(int& depth) : depth_(depth) { ++depth_; }
    ~Applying() { --depth_; }
    Applying(const Applying&) = delete;
    Applying& operator=(const Applying&) = delete;

private:
    int& depth_;
};

Qt::WindowStates windowStateOf(const WindowSnapshot& window)
{
    if (window.minimized)
        return Qt::WindowMinimized;
    if (window.maximized)
        return Qt::WindowMaximized;
    return Qt::WindowNoState;
}

constexpr Qt::WindowStates kSizeStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

WindowMirror::~WindowMirror()
{
    // Top-level widgets own the rest.
    for (auto& [hwnd, view] : views_)
        if (view.widget && view.widget->isWindow())
            delete view.widget.data();
}

QPoint WindowMirror::screenOrigin()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().topLeft() : QPoint();
}

QWidget* WindowMirror::widgetOf(HWND hwnd) const
{
    auto it = views_.find(hwnd);
    return it == views_.end() ? nullptr : it->second.widget.data();
}

HWND WindowMirror::windowOf(const QObject* object)
{
    for (; object; object = object->parent())
        if (HWND hwnd = ownWindowOf(object))
            return hwnd;
    return 0;
}

QWidget* WindowMirror::placedWidgetOf(HWND hwnd) const
{
    auto it = views_.find(hwnd);
    return it == views_.end() || it->second.adopted ? nullptr : it->second.widget.data();
}

HWND WindowMirror::ownWindowOf(const QObject* object)
{
    QVariant handle = object ? object->property(kHandleProperty) : QVariant();
    return handle.isValid() ? handle.value<HWND>() : 0;
}

void WindowMirror::noteUserGeometry(HWND hwnd, const PmRect& rect)
{
    if (auto it = views_.find(hwnd); it != views_.end())
        it->second.pendingUserRect = rect;
}

void WindowMirror::update(HWND hwnd, ULONG changes)
{
    WindowSnapshot window;
    if (!takeSnapshot(hwnd, &window))
        return;
    Applying applying(applying_);
    auto it = views_.find(hwnd);
    if (it != views_.end() && it->second.kind != window.kind) {
        discard(hwnd);  // a style change turned it into another kind of control
        it = views_.end();
        changes |= pm::ChangeCreated;
    }
    View* view = it != views_.end() ? &it->second : nullptr;
    if (!view) {
        if (!(changes & pm::ChangeCreated) || !(view = create(window)))
            return;
        changes = kEverything;
        // Children made while this window was being created (in its
        // WM_CREATE) found no widget to live in; they get theirs now.
        for (auto child = window.children.rbegin(); child != window.children.rend(); ++child)
            if (!views_.count(*child))
                update(*child, pm::ChangeCreated);
        it = views_.find(hwnd);
        view = &it->second;
    }
    if (view->kind == ViewKind::TitleBar) {
        if (changes & pm::ChangeText)
            update(window.parent, pm::ChangeText);
        return;
    }
    QWidget* widget = view->widget;
    if (!widget)
        return;
    if (view->adopted) {
        if (changes & (pm::ChangeFocus | pm::ChangeVisibility))
            syncFocus();
        return;
    }
    if (changes & (pm::ChangeText | pm::ChangeControl | pm::ChangeStyle))
        syncContent(*widget, window);
    if (changes & pm::ChangePresParams)
        applyAppearance(*widget, window);
    if (changes & (pm::ChangePosition | pm::ChangeState))
        syncGeometry(*view, window);
    if (changes & (pm::ChangeEnabled | pm::ChangeStyle)) {
        widget->setEnabled(!(window.style & WS_DISABLED));
        syncFocusAfterEnabling();
    }
    if (changes & pm::ChangeZOrder)
        restack(window);
    if (changes & (pm::ChangeVisibility | pm::ChangeStyle))
        syncVisibility(*widget, window);
    if (changes & (pm::ChangeFocus | pm::ChangeVisibility))
        syncFocus();
}

WindowMirror::View* WindowMirror::create(const WindowSnapshot& window)
{
    QWidget* parent = nullptr;
    if (!window.topLevel) {
        auto it = views_.find(window.parent);
        // Children of object windows, or of windows without a widget, are not drawn.
        if (it == views_.end() || !it->second.widget)
            return nullptr;
        parent = it->second.widget;
    }
    QWidget* adopted = parent ? adoptedWidget(window, *parent) : nullptr;
    QWidget* widget = adopted ? adopted : createWidget(window, parent);
    if (widget)
        widget->setProperty(kHandleProperty, QVariant::fromValue(window.hwnd));
    View& view = views_[window.hwnd];
    view.kind = window.kind;
    view.widget = widget;
    view.adopted = adopted != nullptr;
    if (widget && NamedByLabel(window.kind))
        if (QLabel* label = precedingLabel(window))
            RelateToLabel(*widget, *label);
    if (widget && window.kind == ViewKind::StaticText)
        if (QLabel* label = labelBeside(window))
            label->setBuddy(widget);  // related only: the value keeps its own text as its name
    return &view;
}

// A value shown as a text of its own ("Head:" 1), which has an id for the
// program to write it by, is labelled by the text ending in a colon just to
// its left on the same line, made before it.
QLabel* WindowMirror::labelBeside(const WindowSnapshot& window) const
{
    if (window.id == kNoId)
        return nullptr;
    QLabel* nearest = nullptr;
    LONG nearestGap = 0;
    const LONG middle = window.rect.y + window.rect.cy / 2;
    for (HWND sibling : childrenOf(window.parent)) {
        auto it = views_.find(sibling);
        WindowSnapshot other;
        if (sibling == window.hwnd || it == views_.end() || it->second.kind != ViewKind::StaticText ||
            !takeSnapshot(sibling, &other) || other.text.empty() || other.text.back() != ':')
            continue;
        const LONG otherMiddle = other.rect.y + other.rect.cy / 2;
        const bool sameLine = (middle >= other.rect.y && middle < other.rect.y + other.rect.cy) ||
                              (otherMiddle >= window.rect.y && otherMiddle < window.rect.y + window.rect.cy);
        const LONG gap = window.rect.x - (other.rect.x + other.rect.cx);
        if (sameLine && gap >= 0 && (!nearest || gap < nearestGap)) {
            nearest = qobject_cast<QLabel*>(it->second.widget.data());
            nearestGap = gap;
        }
    }
    return nearest;
}

// The static text just before a control in its dialog's item order (which is
// the model's order of siblings): the label a user reads for it.
QLabel* WindowMirror::precedingLabel(const WindowSnapshot& window) const
{
    const std::vector<HWND> siblings = childrenOf(window.parent);
    auto at = std::find(siblings.begin(), siblings.end(), window.hwnd);
    if (at == siblings.end() || at == siblings.begin())
        return nullptr;
    auto before = views_.find(*(at - 1));
    if (before == views_.end() || before->second.kind != ViewKind::StaticText)
        return nullptr;
    return qobject_cast<QLabel*>(before->second.widget.data());
}

void WindowMirror::remove(HWND hwnd)
{
    Applying applying(applying_);
    discard(hwnd);
}

void WindowMirror::discard(HWND hwnd)
{
    {
        std::lock_guard lock(marginsMutex_);
        margins_.erase(hwnd);
    }
    auto it = views_.find(hwnd);
    if (it == views_.end())
        return;
    QPointer<QWidget> widget = it->second.widget;
    const bool adopted = it->second.adopted;
    views_.erase(it);
    if (widget && adopted) {
        widget->setProperty(kHandleProperty, QVariant());
    } else if (widget) {
        widget->hide();
        delete widget.data();
    }
}

pm::FrameMargins WindowMirror::frameMargins(HWND hwnd) const
{
    std::lock_guard lock(marginsMutex_);
    auto it = margins_.find(hwnd);
    return it == margins_.end() ? pm::FrameMargins{} : it->second;
}

QMargins WindowMirror::qtFrameMargins(HWND hwnd) const
{
    const pm::FrameMargins m = frameMargins(hwnd);
    return QMargins(m.left, m.top, m.right, m.bottom);
}

bool WindowMirror::refreshFrameMargins(HWND hwnd, const QWidget& widget)
{
    WindowSnapshot window;
    if (!widget.isWindow() || !widget.windowHandle() || !takeSnapshot(hwnd, &window))
        return false;
    pm::FrameMargins seen;
    if (window.kind == ViewKind::Frame && !window.isDialog && (window.frameFlags & FCF_TITLEBAR)) {
        const QMargins qt = widget.windowHandle()->frameMargins();
        seen = {qt.left(), qt.right(), qt.top(), qt.bottom()};
    }
    {
        std::lock_guard lock(marginsMutex_);
        pm::FrameMargins& known = margins_[hwnd];
        if (known == seen)
            return false;
        known = seen;
    }
    WinPostMsg(hwnd, PMM_FRAMEMARGINS, 0, 0);
    update(hwnd, pm::ChangePosition);
    return true;
}

// A child of a framed window lies inside the margins the model keeps free.
QRect WindowMirror::childRect(const WindowSnapshot& window) const
{
    const QMargins margins = qtFrameMargins(window.parent);
    return toQtRect(window.rect, window.parentCy).translated(-margins.left(), -margins.top());
}

void WindowMirror::syncGeometry(View& view, const WindowSnapshot& window)
{
    if (window.topLevel) {
        syncTopLevelGeometry(view, window);
        return;
    }
    QRect target = childRect(window);
    bool resized = view.widget->size() != target.size();
    view.widget->setGeometry(target);
    if (resized)
        placeChildren(window);
}

void WindowMirror::syncTopLevelGeometry(View& view, const WindowSnapshot& window)
{
    QWidget& widget = *view.widget;
    Qt::WindowStates state = windowStateOf(window);
    if ((widget.windowState() & kSizeStates) != state)
        widget.setWindowState((widget.windowState() & ~kSizeStates) | state);
    // Minimised and maximised windows are placed by the window manager.
    if (state != Qt::WindowNoState) {
        view.pendingUserRect.reset();
        return;
    }
    if (waitingForUserGeometry(view, window))
        return;
    // The model's rectangle is the outer one; Qt places what lies inside the
    // window manager's frame.
    QRect target =
        toQtRect(window.rect, window.parentCy).translated(screenOrigin()) - qtFrameMargins(window.hwnd);
    bool resized = widget.size() != target.size();
    keepSizable(widget, window, target.size());
    if (widget.geometry() != target)
        widget.setGeometry(target);
    if (resized)
        placeChildren(window);
}

// The model takes a user's move and size one message at a time; the
// rectangle in between is not where the window is.
bool WindowMirror::waitingForUserGeometry(View& view, const WindowSnapshot& window)
{
    if (!view.pendingUserRect)
        return false;
    const PmRect& wanted = *view.pendingUserRect;
    const PmRect& model = window.rect;
    if (model == wanted) {
        view.pendingUserRect.reset();
        return true;
    }
    bool onTheWay =
        (model.cx == wanted.cx && model.cy == wanted.cy) || (model.x == wanted.x && model.y == wanted.y);
    if (onTheWay)
        return true;
    view.pendingUserRect.reset();  // the program placed it elsewhere: the model wins
    return false;
}

// A child's Qt position depends on its parent's height.
void WindowMirror::placeChildren(const WindowSnapshot& window)
{
    for (HWND child : window.children) {
        QWidget* widget = placedWidgetOf(child);
        WindowSnapshot snapshot;
        if (widget && takeSnapshot(child, &snapshot))
            widget->setGeometry(childRect(snapshot));
    }
}

void WindowMirror::restack(const WindowSnapshot& window)
{
    std::vector<HWND> siblings = childrenOf(window.parent);
    if (window.topLevel) {
        QWidget* widget = widgetOf(window.hwnd);
        if (widget && widget->isVisible() && !siblings.empty() && siblings.front() == window.hwnd)
            widget->raise();
        return;
    }
    // Raising from the bottom up leaves them in the model's order.
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it)
        if (QWidget* sibling = placedWidgetOf(*it))
            sibling->raise();
}

void WindowMirror::syncVisibility(QWidget& widget, const WindowSnapshot& window)
{
    const bool visible = (window.style & WS_VISIBLE) != 0;
    if (window.topLevel && visible && !widget.isVisible()) {
        // A frame becomes a dialog after it is made; its window type counts from the first show.
        syncContent(widget, window);
        // Qt's hints offer sizing and more whatever the frame allows: ours go on last.
        applyMotifHints(widget, window);
        // An owned window (a dialog) stays above its owner.
        if (QWidget* owner = widgetOf(window.owner); owner && owner->window()->windowHandle()) {
            widget.winId();
            widget.windowHandle()->setTransientParent(owner->window()->windowHandle());
        }
    }
    if (widget.isHidden() == visible)
        widget.setVisible(visible);
}

// Called when any window's focus or visibility changed: a window that had the
// focus while hidden (a dialog's first control) gets it once shown.
void WindowMirror::syncFocus()
{
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    QWidget* widget = focus ? widgetOf(focus) : nullptr;
    if (!widget || !widget->isVisible())
        return;
    // The font and file choosers move the focus among their own widgets.
    if (IsOwnKeysChooser(widget)) {
        if (!widget->isActiveWindow())
            widget->activateWindow();
        return;
    }
    if (QApplication::focusWidget() != widget)
        widget->setFocus(Qt::OtherFocusReason);
    // The focus moves by the model, mostly from the keyboard: every control
    // draws it, not only the ones Qt saw tabbed to.
    widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    if (!widget->window()->isActiveWindow())
        widget->window()->activateWindow();
}

// Qt hands the focus of a widget it disables to the next control and does not
// give it back when the widget is enabled again, while keys go to the model's
// focus window all along: a disabled focus window shows no focus anywhere in
// its window, and shows it again once enabled. The window is not activated
// here, so a dialog enabling its button never takes the desktop's focus.
void WindowMirror::syncFocusAfterEnabling()
{
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    QWidget* widget = focus ? widgetOf(focus) : nullptr;
    if (!widget || IsOwnKeysChooser(widget))
        return;
    QWidget* shown = widget->window()->focusWidget();
    if (widget->isEnabled()) {
        if (shown != widget && widget->isVisible())
            widget->setFocus(Qt::OtherFocusReason);
    } else if (shown && shown != widget) {
        shown->clearFocus();
    }
}

}  // namespace pmqt
