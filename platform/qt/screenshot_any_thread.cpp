// Taking a screenshot from a thread other than the GUI thread: the grab runs
// on the GUI thread and the caller waits for it. The caller must not be a
// thread the GUI thread is itself waiting for. The hand-over is a mutex and a
// condition of our own rather than a blocking queued call, so that the
// result the GUI thread writes is seen to happen before the caller reads it.
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/qt/screenshot.h"

namespace {

struct Grab {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool saved = false;
};

}  // namespace

bool PmQtSaveWindowImageFromAnyThread(HWND topLevel, const char* pngPath)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (QThread::currentThread() == app->thread())
        return PmQtSaveWindowImage(topLevel, pngPath);
    auto grab = std::make_shared<Grab>();
    const std::string path = pngPath;
    QMetaObject::invokeMethod(
        app,
        [grab, topLevel, path] {
            const bool saved = PmQtSaveWindowImage(topLevel, path.c_str());
            std::lock_guard lock(grab->mutex);
            grab->saved = saved;
            grab->finished = true;
            grab->done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(grab->mutex);
    grab->done.wait(lock, [&] { return grab->finished; });
    return grab->saved;
}
