// Taking a screenshot from a thread other than the GUI thread: the grab runs
// on the GUI thread and the caller waits for it. The caller must not be a
// thread the GUI thread is itself waiting for.
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "platform/qt/screenshot.h"

bool PmQtSaveWindowImageFromAnyThread(HWND topLevel, const char* pngPath)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (QThread::currentThread() == app->thread())
        return PmQtSaveWindowImage(topLevel, pngPath);
    bool saved = false;
    QMetaObject::invokeMethod(
        app, [&] { saved = PmQtSaveWindowImage(topLevel, pngPath); }, Qt::BlockingQueuedConnection);
    return saved;
}
