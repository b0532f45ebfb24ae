#include "platform/qt/qt_backend.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "platform/pm/presparams.h"
#include "platform/pm/session_end.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/font_mapping.h"
#include "platform/qt/pictures.h"
#include "platform/qt/qstring_cp437.h"

namespace pmqt {

namespace {

QtBackend* running = nullptr;

// A day is "for ever" to a wait that is woken as soon as anything happens.
constexpr std::chrono::milliseconds kLongestWait = std::chrono::hours(24);

QRect screenGeometry()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

pm::FontInfo measureFont(const std::string& fontNameSize)
{
    // An empty or unreadable name is the default font.
    auto parsed = pm::ParseFontNameSize(fontNameSize);
    if (!parsed)
        parsed = pm::ParseFontNameSize(PM_DEFAULT_FONT);
    QFont font = QtFont(*parsed);
    QFontMetrics metrics(font);
    QFontInfo info(font);
    pm::FontInfo result;
    result.averageCharWidth = metrics.averageCharWidth();
    result.maxAscender = metrics.ascent();
    result.maxDescender = metrics.descent();
    result.externalLeading = metrics.leading();
    result.emHeight = info.pixelSize();
    result.maxCharIncrement = metrics.maxWidth();
    result.family = toCp437(FamilyWithoutFoundry(info.family()));
    result.face = parsed->face;
    result.pointSize = static_cast<SHORT>(parsed->pointSize);
    return result;
}

// Qt ends the process with exit() when its connection to the display
// breaks, right after saying so. By then the program can no longer run (the
// thread's own state is gone), so it is told on the warning, while it still
// can, and closes without losing its work before the exit comes.
QtMessageHandler previousMessageHandler = nullptr;
std::atomic<bool> displayLossReported{false};

bool saysTheDisplayIsGone(QtMsgType type, const QString& text)
{
    return type != QtDebugMsg && type != QtInfoMsg && text.contains(QStringLiteral("connection broke"));
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (running && saysTheDisplayIsGone(type, text) && !displayLossReported.exchange(true)) {
        PmReportSessionEnd(SessionEnd::DisplayLost);
    }
    if (previousMessageHandler) {
        previousMessageHandler(type, context, text);
    }
}

}  // namespace

QtBackend* runningQtBackend()
{
    return running;
}

QtBackend::QtBackend()
    : input_(mirror_), dispatcher_(QAbstractEventDispatcher::instance(QThread::currentThread()))
{
    qApp->installEventFilter(&input_);
    installAccessibleRoles();
    watchScreen();
    running = this;
    static const QtMessageHandler previous = qInstallMessageHandler(onQtMessage);
    previousMessageHandler = previous;
#ifndef QT_NO_SESSIONMANAGER
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                     [](QSessionManager&) { PmReportSessionEnd(SessionEnd::DesktopEnds); });
#endif
}

// Any thread may ask for the screen's size; Qt's screens belong to the GUI thread.
void QtBackend::watchScreen()
{
    auto keep = [this] {
        QRect screen = screenGeometry();
        screenCx_ = screen.width();
        screenCy_ = screen.height();
    };
    keep();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::geometryChanged, this, keep);
}

QtBackend::~QtBackend()
{
    if (running == this)
        running = nullptr;
    qApp->removeEventFilter(&input_);
}

bool QtBackend::onGuiThread() const
{
    return QThread::currentThread() == thread();
}

template <typename Work>
void QtBackend::onGui(Work work)
{
    if (onGuiThread())
        work();
    else
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// Other threads' changes are read from the model again when the GUI thread
// gets to them; by then the window may be gone, which the mirror checks.
void QtBackend::windowChanged(HWND hwnd, ULONG changes)
{
    onGui([this, hwnd, changes] { mirror_.update(hwnd, changes); });
}

void QtBackend::windowDestroyed(HWND hwnd)
{
    onGui([this, hwnd] { mirror_.remove(hwnd); });
}

void QtBackend::flush()
{
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

LONG QtBackend::screenWidth()
{
    return screenCx_;
}

LONG QtBackend::screenHeight()
{
    return screenCy_;
}

pm::FontInfo QtBackend::fontInfo(const std::string& fontNameSize)
{
    std::lock_guard lock(fontsMutex_);
    auto it = fonts_.find(fontNameSize);
    if (it == fonts_.end())
        it = fonts_.emplace(fontNameSize, measureFont(fontNameSize)).first;
    return it->second;
}

// Rounded up: a label given exactly this width must not break the line.
LONG QtBackend::textWidth(const std::string& fontNameSize, const std::string& text)
{
    return static_cast<LONG>(
        std::ceil(QFontMetricsF(QtFont(fontNameSize)).horizontalAdvance(FromCp437(text))));
}

// The bar is one line high in its font; other threads get the last height measured.
LONG QtBackend::menuBarHeight(HWND menu)
{
    if (onGuiThread()) {
        if (QWidget* bar = mirror_.widgetOf(menu)) {
            LONG height = bar->sizeHint().height();
            lastMenuBarHeight_ = height;
            return height;
        }
    }
    if (LONG height = lastMenuBarHeight_)
        return height;
    return QFontMetrics(QApplication::font("QMenuBar")).height() + 8;
}

void QtBackend::setPointer(HPOINTER pointer)
{
    onGui([this, pointer] { showPointer(pointer); });
}

pm::FrameMargins QtBackend::frameMargins(HWND frame)
{
    return mirror_.frameMargins(frame);
}

// The X bell (or the platform's own): what a program started from the
// desktop can sound, where the terminal bell reaches nobody.
bool QtBackend::ringBell()
{
    onGui([] { QApplication::beep(); });
    return true;
}

// The desktop's own handler of file URLs: the file manager the user chose.
bool QtBackend::openFolder(const std::string& path)
{
    const QUrl url = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path)));
    onGui([url] { QDesktopServices::openUrl(url); });
    return true;
}

// An explicit arrow, not an unset cursor: a child would inherit its parent's.
void QtBackend::showPointer(HPOINTER pointer)
{
    if (QWidget* widget = input_.widgetUnderPointer())
        widget->setCursor(pointerCursor(pointer));
}

void QtBackend::waitOnGuiThread(std::chrono::milliseconds limit)
{
    if (limit.count() <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(std::min(limit, kLongestWait));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtBackend::wake()
{
    if (dispatcher_)
        dispatcher_->wakeUp();
}

}  // namespace pmqt
