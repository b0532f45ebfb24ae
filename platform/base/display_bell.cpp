/*
 * Keeps one bell callback for the whole process in an atomic pointer.
 */
#include "platform/base/display_bell.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<DisplayBell> displayBell{nullptr};
}  // namespace

DisplayBell setDisplayBell(DisplayBell bell)
{
    return displayBell.exchange(bell);
}

bool ringDisplayBell()
{
    // Loaded once, so the pointer tested is the pointer called.
    const DisplayBell bell = displayBell.load();
    return bell && bell();
}

}  // namespace platform
