// The help library's text on arbitrary bytes: the library read must keep to
// its limits, and every panel must be found under its own number.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/pm/help/help_library.h"

namespace {

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "help_library_fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<pm::HelpLibrary> library = pm::parseHelpLibrary(text);
    if (!library) {
        return 0;
    }
    if (library->panels.size() > pm::maxHelpPanels) {
        Broken("more panels than the limit");
    }
    if (library->title.size() > pm::maxHelpTitleBytes) {
        Broken("a title beyond the limit");
    }
    for (const auto& [id, panel] : library->panels) {
        if (panel.id != id || library->panel(id) != &panel) {
            Broken("a panel is not found under its number");
        }
        if (panel.text.size() > pm::maxHelpPanelTextBytes || panel.title.size() > pm::maxHelpTitleBytes) {
            Broken("a panel beyond the limits");
        }
    }
    return 0;
}
