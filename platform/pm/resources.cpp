// The resource loader: modules of C++ resource data bound to handles, string
// loading and pointer handles.
#include "platform/pm/resources.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace {

// Handles of registered modules start here so that they are never confused
// with NULLHANDLE, the executable's own module.
constexpr HMODULE firstModuleHandle = 0x100;
// Pointer handles are numbered apart from modules and windows to make a
// mixed-up handle fail lookups instead of naming something else.
constexpr HPOINTER firstPointerHandle = 0x50000;

struct Registry {
    std::shared_mutex mutex;
    const ResourceModule* executable = nullptr;
    std::vector<const ResourceModule*> modules;  // handle = firstModuleHandle + index
    std::map<HPOINTER, const ImageResource*> pointers;
    HPOINTER nextPointer = firstPointerHandle;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// Finds the entry with the given id in one of a module's tables.
template <typename Entry, typename Match>
const Entry* findIn(std::span<const Entry> table, Match match)
{
    auto it = std::find_if(table.begin(), table.end(), match);
    return it == table.end() ? nullptr : &*it;
}

template <typename Entry>
const Entry* findById(std::span<const Entry> table, ULONG id)
{
    return findIn(table, [id](const Entry& entry) { return entry.id == id; });
}

}  // namespace

void PmBindExecutableResources(const ResourceModule* module)
{
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    r.executable = module;
}

HMODULE PmRegisterResourceModule(const ResourceModule* module)
{
    if (!module) {
        return NULLHANDLE;
    }
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    r.modules.push_back(module);
    return firstModuleHandle + static_cast<HMODULE>(r.modules.size() - 1);
}

namespace pm {

const ResourceModule* resourceModule(HMODULE module)
{
    Registry& r = registry();
    std::shared_lock lock(r.mutex);
    if (module == NULLHANDLE) {
        return r.executable;
    }
    if (module < firstModuleHandle || module - firstModuleHandle >= r.modules.size()) {
        return nullptr;
    }
    return r.modules[module - firstModuleHandle];
}

const StringResource* findString(HMODULE module, ULONG id)
{
    const ResourceModule* m = resourceModule(module);
    return m ? findById(m->strings, id) : nullptr;
}

const MenuResource* findMenu(HMODULE module, ULONG id)
{
    const ResourceModule* m = resourceModule(module);
    return m ? findById(m->menus, id) : nullptr;
}

const AccelTableResource* findAccelTable(HMODULE module, ULONG id)
{
    const ResourceModule* m = resourceModule(module);
    return m ? findById(m->accelTables, id) : nullptr;
}

const DialogResource* findDialog(HMODULE module, ULONG id)
{
    const ResourceModule* m = resourceModule(module);
    return m ? findById(m->dialogs, id) : nullptr;
}

const HelpTableResource* findHelpTable(HMODULE module, ULONG id)
{
    const ResourceModule* m = resourceModule(module);
    return m ? findById(m->helpTables, id) : nullptr;
}

const HelpSubtableResource* findHelpSubtable(HMODULE module, ULONG id)
{
    const ResourceModule* m = resourceModule(module);
    return m ? findById(m->helpSubtables, id) : nullptr;
}

const ImageResource* findImage(HMODULE module, ULONG id, ImageKind kind)
{
    const ResourceModule* m = resourceModule(module);
    if (!m) {
        return nullptr;
    }
    return findIn(m->images,
                  [id, kind](const ImageResource& image) { return image.id == id && image.kind == kind; });
}

const ImageResource* pointerImage(HPOINTER pointer)
{
    Registry& r = registry();
    std::shared_lock lock(r.mutex);
    auto it = r.pointers.find(pointer);
    return it == r.pointers.end() ? nullptr : it->second;
}

}  // namespace pm

LONG WinLoadString(HAB hab, HMODULE module, ULONG id, LONG bufferSize, char* buffer)
{
    if (!buffer || bufferSize <= 0) {
        return 0;
    }
    const StringResource* resource = pm::findString(module, id);
    if (!resource || !resource->text) {
        buffer[0] = '\0';
        return 0;
    }
    const std::size_t length =
        std::min(std::strlen(resource->text), static_cast<std::size_t>(bufferSize - 1));
    std::memcpy(buffer, resource->text, length);
    buffer[length] = '\0';
    return static_cast<LONG>(length);
}

HPOINTER WinLoadPointer(HWND desktop, HMODULE module, ULONG id)
{
    // A pointer resource is preferred; an icon of the same id serves as well,
    // as icons and pointers share one picture format.
    const ImageResource* image = pm::findImage(module, id, ImageKind::Pointer);
    if (!image) {
        image = pm::findImage(module, id, ImageKind::Icon);
    }
    if (!image) {
        return NULLHANDLE;
    }
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    const HPOINTER handle = r.nextPointer++;
    r.pointers.emplace(handle, image);
    return handle;
}

BOOL WinDestroyPointer(HPOINTER pointer)
{
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    return r.pointers.erase(pointer) ? TRUE : FALSE;
}
