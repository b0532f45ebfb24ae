/*
 * Keeps one process-wide bell function in an atomic, loaded once per ring so test and call agree.
 */
#include "platform/base/display_bell.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<DisplayBell> displayBell{nullptr};
}  // namespace

void setDisplayBell(DisplayBell bell)
{
    displayBell.store(bell);
}

bool ringDisplayBell()
{
    const DisplayBell bell = displayBell.load();
    return bell && bell();
}

}  // namespace platform
