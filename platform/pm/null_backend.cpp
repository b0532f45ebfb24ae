#include "platform/pm/null_backend.h"

#include <cstdlib>

namespace pm {

int pointSizeOf(const std::string& fontNameSize)
{
    auto dot = fontNameSize.find('.');
    if (dot == std::string::npos || dot == 0)
        return 10;
    int size = std::atoi(fontNameSize.substr(0, dot).c_str());
    return size > 0 ? size : 10;
}

std::string faceOf(const std::string& fontNameSize)
{
    auto dot = fontNameSize.find('.');
    return dot == std::string::npos ? std::string() : fontNameSize.substr(dot + 1);
}

// At 96 dots per inch: a 10-point font is 13 pixels high, 7 wide on average.
FontInfo NullBackend::fontInfo(const std::string& fontNameSize)
{
    int points = pointSizeOf(fontNameSize);
    LONG em = (points * 96 + 36) / 72;
    FontInfo info;
    info.emHeight = em;
    info.maxDescender = em / 4;
    info.maxAscender = em - info.maxDescender + 1;
    info.externalLeading = 0;
    info.averageCharWidth = (em + 1) / 2;
    info.maxCharIncrement = em;
    info.face = faceOf(fontNameSize);
    if (info.face.empty())
        info.face = "Helv";
    info.family = info.face;
    info.pointSize = static_cast<SHORT>(points);
    return info;
}

LONG NullBackend::textWidth(const std::string& fontNameSize, const std::string& text)
{
    return static_cast<LONG>(text.size()) * fontInfo(fontNameSize).averageCharWidth;
}

void NullBackend::waitOnGuiThread(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    woken_.wait_for(lock, limit, [this] { return pending_; });
    pending_ = false;
}

void NullBackend::wake()
{
    {
        std::lock_guard lock(mutex_);
        pending_ = true;
    }
    woken_.notify_all();
}

}  // namespace pm
