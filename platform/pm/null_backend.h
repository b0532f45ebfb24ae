// A back end that draws nothing: the layer runs headless on it in tests. Its
// screen and font measures are fixed so that tests can count on them.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/pm/backend.h"

namespace pm {

class NullBackend : public Backend {
public:
    static constexpr LONG kScreenWidth = 1024;
    static constexpr LONG kScreenHeight = 768;
    static constexpr LONG kMenuBarHeight = 20;

    void windowChanged(HWND, ULONG) override { }
    void windowDestroyed(HWND) override { }
    LONG screenWidth() override { return kScreenWidth; }
    LONG screenHeight() override { return kScreenHeight; }
    FontInfo fontInfo(const std::string& fontNameSize) override;
    LONG textWidth(const std::string& fontNameSize, const std::string& text) override;
    LONG menuBarHeight(HWND menu) override { return menu ? kMenuBarHeight : 0; }
    void setPointer(HPOINTER) override { }
    // Taken as shown, as every drawing is: the layer's record says what was asked.
    bool openFolder(const std::string&) override { return true; }
    void waitOnGuiThread(std::chrono::milliseconds limit) override;
    void wake() override;

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool pending_ = false;
};

}  // namespace pm
