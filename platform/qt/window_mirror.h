// The Qt widgets that show the model's windows, one per window, arranged as
// the model's parents and children are. Lives on the GUI thread; every change
// re-reads the model and brings the widget in line with it.
#pragma once

#include <mutex>
#include <optional>
#include <unordered_map>

#include <QMargins>
#include <QPointer>
#include <QRect>

#include "platform/pm/backend.h"

#include "platform/qt/window_snapshot.h"

#include <QWidget>

class QLabel;

namespace pmqt {

class WindowMirror {
public:
    ~WindowMirror();

    // `changes` is the model's Change mask; ChangeCreated makes the widget.
    void update(HWND hwnd, ULONG changes);
    void remove(HWND hwnd);

    QWidget* widgetOf(HWND hwnd) const;
    // The window that a widget, or a widget inside one of ours, shows; 0 for none.
    static HWND windowOf(const QObject* object);
    // The window that this very widget shows; 0 for widgets inside it and others.
    static HWND ownWindowOf(const QObject* object);

    // True while a model change is being applied: what Qt reports then is
    // our own doing, not the user's.
    bool applyingModel() const { return applying_ > 0; }

    // The user moved or sized a top-level window to `rect` and the model has
    // been told; until it gets there its steps on the way are not drawn.
    void noteUserGeometry(HWND hwnd, const PmRect& rect);

    // Where the model's screen lies on Qt's.
    static QPoint screenOrigin();

    // What the window manager draws around a standard window (not a dialog,
    // whose template leaves no room for it), as last seen; from any thread.
    pm::FrameMargins frameMargins(HWND hwnd) const;
    // Reads a shown top-level window's margins; when they changed, the model
    // lays the frame out again and the widget is placed inside them. True
    // when they changed.
    bool refreshFrameMargins(HWND hwnd, const QWidget& widget);
    QMargins qtFrameMargins(HWND hwnd) const;

private:
    struct View {
        ViewKind kind = ViewKind::Plain;
        QPointer<QWidget> widget;               // null for title bars
        bool adopted = false;                   // the parent control's widget owns and places it
        std::optional<PmRect> pendingUserRect;  // see noteUserGeometry
    };

    View* create(const WindowSnapshot& window);
    QLabel* precedingLabel(const WindowSnapshot& window) const;
    QLabel* labelBeside(const WindowSnapshot& window) const;
    // The widget the mirror places itself: not one a control's widget owns.
    QWidget* placedWidgetOf(HWND hwnd) const;
    void discard(HWND hwnd);
    void syncGeometry(View& view, const WindowSnapshot& window);
    void syncTopLevelGeometry(View& view, const WindowSnapshot& window);
    bool waitingForUserGeometry(View& view, const WindowSnapshot& window);
    void placeChildren(const WindowSnapshot& window);
    void restack(const WindowSnapshot& window);
    void syncVisibility(QWidget& widget, const WindowSnapshot& window);
    void syncFocus();
    void syncFocusAfterEnabling();

    QRect childRect(const WindowSnapshot& window) const;

    std::unordered_map<HWND, View> views_;
    int applying_ = 0;
    mutable std::mutex marginsMutex_;                     // margins_ is read from every thread
    std::unordered_map<HWND, pm::FrameMargins> margins_;  // standard windows the window manager framed
};

}  // namespace pmqt
