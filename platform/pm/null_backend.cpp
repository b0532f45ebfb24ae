/*
 * Supplies fixed-rule font measures and a wait that another thread can end, without any display.
 * Text widths build on the font measures, while waiting and waking share one flag under a mutex.
 */
#include "platform/pm/null_backend.h"

#include "platform/pm/font_name_size.h"
#include "platform/pm/presparams.h"

namespace pm {

// At 96 dots per inch: a 10-point font is 13 pixels high, 7 wide on average.
FontInfo NullBackend::fontInfo(const std::string& fontNameSize)
{
    // An empty or unreadable name is the default font.
    auto parsed = ParseFontNameSize(fontNameSize);
    if (!parsed)
        parsed = ParseFontNameSize(PM_DEFAULT_FONT);
    const int points = parsed->pointSize;
    // Adding 36, half the divisor, rounds to the nearest pixel: 10 points give 996 / 72 = 13, with
    // descender 3, ascender 11 and width 7.
    LONG em = (points * 96 + 36) / 72;
    FontInfo info;
    info.emHeight = em;
    info.maxDescender = em / 4;
    info.maxAscender = em - info.maxDescender + 1;
    info.externalLeading = 0;
    info.averageCharWidth = (em + 1) / 2;
    info.maxCharIncrement = em;
    info.face = parsed->face;
    info.family = parsed->parts.family;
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
    // The flag keeps a wake that came before the wait; several wakes merge into one.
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
