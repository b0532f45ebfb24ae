// The help library's text on arbitrary bytes: the library read must keep to
// its limits, and every panel must be found under its own number; each panel
// laid out for the help window, at a width the input picks, keeps its lines
// in order and inside the width.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/pm/help/help_library.h"
#include "platform/pm/help/help_text_layout.h"

namespace {

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "help_library_fuzzer: %s\n", what);
    std::abort();
}

// Every byte one character wide, as in a fixed-pitch face.
constexpr LONG charWidth = 7;
constexpr LONG lineHeight = 16;

pm::HelpTextMeasure characters()
{
    pm::HelpTextMeasure measure;
    measure.width = [](const char*, const std::string& text) { return static_cast<LONG>(text.size()) * charWidth; };
    measure.lineHeight = [](const char*) { return lineHeight; };
    return measure;
}

void checkLayout(const pm::HelpPanel& panel, LONG width)
{
    pm::HelpPage page;
    page.heading = panel.title;
    page.text = panel.text;
    page.fixedPitch = panel.fixedPitch;
    page.linksHeading = "See also:";
    for (USHORT link : panel.links)
        page.links.push_back({link, "Link " + std::to_string(link)});
    const pm::HelpTextLayout layout = pm::layoutHelpPage(page, width, characters());
    LONG below = 0;
    for (const pm::HelpTextLine& line : layout.lines) {
        if (line.y < below)
            Broken("a line above the one before it");
        below = line.y + line.height;
        // A line of one character may be wider than a very narrow window.
        if (line.text.size() > 1 && line.x + static_cast<LONG>(line.text.size()) * charWidth > width)
            Broken("a line wider than the window");
    }
    if (layout.height < below)
        Broken("the page ends above its last line");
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
        checkLayout(panel, 1 + static_cast<LONG>(size % 600));
    }
    return 0;
}
