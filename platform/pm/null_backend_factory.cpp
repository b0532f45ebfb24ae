// Executables that draw nothing (the tests) link this factory.
#include "platform/pm/null_backend.h"

namespace pm {

std::unique_ptr<Backend> createBackend(std::string*)
{
    return std::make_unique<NullBackend>();
}

bool BackendNeedsMainThread()
{
    return false;
}

}  // namespace pm
