/*
 * Keeps one process-wide table from class name to heap-allocated record, filled by registerClass
 * and read by findClass under the same mutex; a record is overwritten in place and never erased,
 * so the pointer findClass returns keeps naming the same record after the mutex is released.
 */
#include "platform/pm/window_classes.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/pm/win.h"

namespace pm {

namespace {
std::mutex classMutex;
// A function-local static, so the map exists at its first use even if a class is registered during
// static initialization.
std::map<std::string, std::unique_ptr<WindowClass>>& classes()
{
    static std::map<std::string, std::unique_ptr<WindowClass>> registered;
    return registered;
}
}  // namespace

bool registerClass(const char* name, PFNWP proc, ULONG style, ULONG windowWords)
{
    if (!name || !*name || !proc)
        return false;
    std::lock_guard lock(classMutex);
    auto& slot = classes()[name];
    if (!slot)
        slot = std::make_unique<WindowClass>();
    // Re-registering keeps the record so windows already made keep a valid class.
    slot->name = name;
    slot->proc = proc;
    slot->style = style;
    slot->windowWords = windowWords;
    return true;
}

const WindowClass* findClass(const char* name)
{
    if (!name)
        return nullptr;
    std::lock_guard lock(classMutex);
    auto it = classes().find(name);
    return it == classes().end() ? nullptr : it->second.get();
}

}  // namespace pm

BOOL WinRegisterClass(HAB, PCSZ className, PFNWP proc, ULONG classStyle, ULONG windowWordBytes)
{
    return pm::registerClass(className, proc, classStyle, windowWordBytes) ? TRUE : FALSE;
}
