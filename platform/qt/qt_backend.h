// The drawing back end on Qt Widgets: the window layer tells it what changed,
// it shows the model with Qt's own widgets (so the desktop's accessibility
// interface reaches every window) and reports input by posting messages.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include <QObject>

#include "platform/pm/backend.h"
#include "platform/qt/user_input.h"
#include "platform/qt/window_mirror.h"

class QAbstractEventDispatcher;

namespace pmqt {

class QtBackend final : public QObject, public pm::Backend {
public:
    // Needs a QApplication on the calling thread, which becomes the GUI thread.
    QtBackend();
    ~QtBackend() override;

    void windowChanged(HWND hwnd, ULONG changes) override;
    void windowDestroyed(HWND hwnd) override;
    LONG screenWidth() override;
    LONG screenHeight() override;
    pm::FontInfo fontInfo(const std::string& fontNameSize) override;
    LONG textWidth(const std::string& fontNameSize, const std::string& text) override;
    LONG menuBarHeight(HWND menu) override;
    void setPointer(HPOINTER pointer) override;
    bool ringBell() override;
    bool openFolder(const std::string& path) override;
    pm::FrameMargins frameMargins(HWND frame) override;
    void waitOnGuiThread(std::chrono::milliseconds limit) override;
    void wake() override;

    // The widget that shows a window, or nullptr; GUI thread only.
    QWidget* widgetOf(HWND hwnd) const { return mirror_.widgetOf(hwnd); }
    // Draws what other threads have changed so far; GUI thread only.
    void flush();

private:
    bool onGuiThread() const;
    // Runs `work` on the GUI thread: at once there, queued from other threads.
    template <typename Work>
    void onGui(Work work);
    void showPointer(HPOINTER pointer);
    void watchScreen();

    WindowMirror mirror_;
    UserInput input_;
    QAbstractEventDispatcher* dispatcher_;
    std::atomic<LONG> lastMenuBarHeight_{0};  // for threads that cannot measure a widget
    std::atomic<LONG> screenCx_{0};           // the primary screen, kept by the GUI thread
    std::atomic<LONG> screenCy_{0};
    std::mutex fontsMutex_;
    std::map<std::string, pm::FontInfo> fonts_;  // by "size.Face"
};

// The running Qt back end, or nullptr when another back end draws.
QtBackend* runningQtBackend();

}  // namespace pmqt
