/*
 * Applies queued window changes, then saves a grab of the widget's whole window as PNG.
 */
#include "platform/qt/screenshot.h"

#include <QPixmap>
#include <QWidget>

#include "platform/qt/qt_backend.h"

bool PmQtSaveWindowImage(HWND topLevel, const char* pngPath)
{
    pmqt::QtBackend* backend = pmqt::runningQtBackend();
    if (!backend || !pngPath)
        return false;
    backend->flush();  // what other threads changed is drawn too
    // Looked up only after the flush, which can remove the widget.
    QWidget* widget = backend->widgetOf(topLevel);
    if (!widget)
        return false;
    return widget->window()->grab().save(QString::fromLocal8Bit(pngPath), "PNG");
}
