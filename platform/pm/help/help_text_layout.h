// Lays a help page out in lines for a width: paragraphs reflowed to it,
// the lines of a panel that keeps its columns kept (one too long for the
// width goes on under its second column), and the links under the text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pm/help/help_page.h"
#include "platform/pm/types.h"

namespace pm {

enum class HelpLineKind : USHORT {
    Heading,  // the panel's title
    Text,     // a line of a reflowed paragraph, or the links' heading
    Fixed,    // a line of a panel that keeps its columns
    Link,     // (part of) a link's title
};

// The faces lines are measured and drawn in.
constexpr const char* helpHeadingFont = "12.Helv Bold";
constexpr const char* helpTextFont = "10.Helv";
constexpr const char* helpFixedPitchFont = "10.Courier";
const char* helpFontOf(HelpLineKind kind);

struct HelpTextLine {
    std::string text;  // code page 437
    HelpLineKind kind = HelpLineKind::Text;
    LONG x = 0;        // from the left edge of the text
    LONG y = 0;        // its top, down from the top of the page
    LONG height = 0;
    SHORT link = -1;   // Link: the index of its link in the page
};

struct HelpTextLayout {
    std::vector<HelpTextLine> lines;  // top to bottom
    LONG height = 0;                  // of the whole page
};

// How text is measured: a single line's width and a line's height, in pixels.
struct HelpTextMeasure {
    std::function<LONG(const char* font, const std::string& text)> width;
    std::function<LONG(const char* font)> lineHeight;
};

// The drawing back end's measures (fixed ones when there is none).
HelpTextMeasure backendMeasure();

HelpTextLayout layoutHelpPage(const HelpPage& page, LONG width, const HelpTextMeasure& measure);

// Source lines of text in paragraphs: the lines of each run of non-blank
// lines joined by a space (two after the end of a sentence).
std::vector<std::string> helpParagraphs(const std::string& text);

}  // namespace pm
