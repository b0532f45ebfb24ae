// Reading the system's font configuration (fontconfig's files and caches)
// takes a few milliseconds that Qt would otherwise spend on the GUI thread at
// the first font it looks up. It needs nothing of Qt, so it is read on a
// thread of its own while Qt starts and connects to the display.
#pragma once

#include <thread>

namespace pmqt {

class FontConfigurationLoad {
public:
    // Starts reading; where no thread can be had, Qt reads it when it needs it.
    FontConfigurationLoad();
    // Waits until it has been read.
    ~FontConfigurationLoad();
    FontConfigurationLoad(const FontConfigurationLoad&) = delete;
    FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

    void wait();

private:
    std::thread reader_;
};

}  // namespace pmqt
