/*
 * Creates top-level widgets for model windows and keeps their flags, title and icon in step with
 * the snapshot. Creation and sync both take the flags from windowFlagsOf, so comparing its result
 * with the widget's flags shows whether the frame controls have changed. Fixing or freeing the
 * size is a separate step, keepSizable, which syncFrame does not call.
 */
#include "platform/qt/frame_widget.h"

#include <QApplication>
#include <QWidget>

#include "platform/pm/styles.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/pictures.h"
#include "platform/qt/qstring_cp437.h"

namespace pmqt {

namespace {

}  // namespace

Qt::WindowFlags windowFlagsOf(const WindowSnapshot& window)
{
    Qt::WindowFlags flags = window.isDialog ? Qt::Dialog : Qt::Window;
    if (window.kind != ViewKind::Frame)
        return flags;
    if (!(window.frameFlags & FCF_TITLEBAR))
        return flags | Qt::FramelessWindowHint;
    // CustomizeWindowHint switches off Qt's default decorations, so that only the controls added
    // here appear: a title bar with FCF_SYSMENU alone gets a close button but no minimize or
    // maximize button.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (window.frameFlags & FCF_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (window.frameFlags & FCF_MINBUTTON)
        flags |= Qt::WindowMinimizeButtonHint;
    if (window.frameFlags & FCF_MAXBUTTON)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

bool userSizable(const WindowSnapshot& window)
{
    // Windows that are not frames count as sizable, and a frame may ask for its border through
    // either the frame flags or the style.
    return window.kind != ViewKind::Frame || (window.frameFlags & FCF_SIZEBORDER) ||
           (window.style & FS_SIZEBORDER);
}

void keepSizable(QWidget& frame, const WindowSnapshot& window, QSize size)
{
    if (!userSizable(window)) {
        frame.setFixedSize(size);
    } else if (frame.minimumSize() == frame.maximumSize()) {
        frame.setMinimumSize(0, 0);
        frame.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

QWidget* createTopLevel(const WindowSnapshot& window)
{
    auto* widget = new QWidget(nullptr, windowFlagsOf(window));
    setAccessibleDialog(*widget, window.isDialog);
    return widget;
}

void syncFrame(QWidget& frame, const WindowSnapshot& window)
{
    // Changing the flags re-creates the native window, so only while hidden.
    if (!frame.isVisible() && frame.windowFlags() != windowFlagsOf(window))
        frame.setWindowFlags(windowFlagsOf(window));
    setAccessibleDialog(frame, window.isDialog);
    QString title = FromCp437(window.title);
    frame.setWindowTitle(title);
    frame.setAccessibleName(title);
    QIcon icon = pointerIcon(window.icon);
    if (!icon.isNull())
        frame.setWindowIcon(icon);
    // The first frame with an icon is the program's window: its dialogs,
    // message boxes and help windows, which have none, show the same.
    if (!icon.isNull() && QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(icon);
}

}  // namespace pmqt
