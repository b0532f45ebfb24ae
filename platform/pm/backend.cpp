#include "platform/pm/backend.h"

#include "platform/base/display_bell.h"
#include "platform/pm/window_record.h"

namespace pm {

namespace {
// Lives until the process ends: toolkits do not like being torn down while
// windows may still be referenced.
Backend* current = nullptr;

bool ringBackendBell()
{
    return haveBackend() && backend().ringBell();
}
}  // namespace

Backend& backend()
{
    expectWindowLockFree("the drawing back end");
    return *current;
}

bool haveBackend()
{
    return current != nullptr;
}

void setBackendForTesting(std::unique_ptr<Backend> replacement)
{
    delete current;
    current = replacement.release();
    platform::setDisplayBell(ringBackendBell);
}

void installBackend(std::unique_ptr<Backend> created)
{
    if (!current)
        current = created.release();
    platform::setDisplayBell(ringBackendBell);
}

}  // namespace pm
