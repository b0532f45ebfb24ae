#include "platform/qt/frame_widget.h"

#include <QWidget>

#include "platform/qt/accessibility.h"
#include "platform/qt/cp437.h"
#include "platform/qt/pictures.h"

namespace pmqt {

namespace {

Qt::WindowFlags windowTypeOf(const WindowSnapshot& window)
{
    return window.isDialog ? Qt::Dialog : Qt::Window;
}

}  // namespace

QWidget* CreateTopLevel(const WindowSnapshot& window)
{
    auto* widget = new QWidget(nullptr, windowTypeOf(window));
    SetAccessibleDialog(*widget, window.isDialog);
    return widget;
}

void SyncFrame(QWidget& frame, const WindowSnapshot& window)
{
    // Changing the window type re-creates the native window, so only while hidden.
    if (!frame.isVisible() && frame.windowType() != windowTypeOf(window))
        frame.setWindowFlags(windowTypeOf(window));
    SetAccessibleDialog(frame, window.isDialog);
    QString title = FromCp437(window.title);
    frame.setWindowTitle(title);
    frame.setAccessibleName(title);
    QIcon icon = PointerIcon(window.icon);
    if (!icon.isNull())
        frame.setWindowIcon(icon);
}

}  // namespace pmqt
