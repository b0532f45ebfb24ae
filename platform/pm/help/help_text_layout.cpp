/*
 * Turns a help page into positioned lines for a given width, using text sizes from a measure that
 * the caller passes in. The heading, the text and the links go in that order through one Writer,
 * whose running height places each line under the one before, so the order of calls is the order
 * on the page. Fixed text keeps its source lines and columns, while other text is first joined
 * into paragraphs and then wrapped. Finishing the Writer moves the layout out, so it must be the
 * last call.
 */
#include "platform/pm/help/help_text_layout.h"

#include <algorithm>

#include "platform/pm/backend.h"

namespace pm {

namespace {

constexpr LONG fallbackCharWidth = 7;
constexpr LONG fallbackLineHeight = 16;
// Links under a heading stand in from the text by this much.
constexpr const char* linkIndent = "    ";

// A trailing '\n' yields a final empty line, and empty text yields one empty line.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

bool isBlank(const std::string& line)
{
    return line.find_first_not_of(' ') == std::string::npos;
}

std::string trimmed(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

bool endsSentence(const std::string& text)
{
    return !text.empty() && (text.back() == '.' || text.back() == '!' || text.back() == '?');
}

// Lays lines down one under the other.
class Writer {
public:
    // The measure is held by reference and must outlive the Writer.
    Writer(LONG width, const HelpTextMeasure& measure) : width_(std::max<LONG>(1, width)), measure_(measure) {}

    // text broken at spaces into lines of the width, each starting at x;
    // continuation lines start at x + hang.
    void wrapped(const std::string& text, HelpLineKind kind, LONG x, LONG hang = 0, SHORT link = -1)
    {
        const char* font = helpFontOf(kind);
        std::string rest = text;
        LONG at = x;
        while (true) {
            // The cut is at least 1, so rest shrinks on each pass and the loop ends. Empty text
            // still adds one empty line.
            const std::size_t cut = fittingPrefix(font, rest, width_ - at);
            std::string line = rest.substr(0, cut);
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            add(line, kind, at, link);
            // Spaces at the break are dropped, so a continuation line starts with a word.
            const std::size_t next = rest.find_first_not_of(' ', cut);
            if (next == std::string::npos)
                break;
            rest = rest.substr(next);
            at = x + hang;
            // With 7-pixel characters, width 100 and a hang at 84, "panel" needs 35 pixels but has
            // 16, so it moves to 0 instead of being cut into pieces. Each continuation line is
            // tested afresh, so a later one may return to the hang.
            if (at > 0 && !fitsBeside(font, firstWord(rest), width_ - at))
                at = 0;  // no room beside the hang: back to the left edge
        }
    }

    void gap(HelpLineKind kind) { y_ += measure_.lineHeight(helpFontOf(kind)); }
    void halfGap(HelpLineKind kind) { y_ += measure_.lineHeight(helpFontOf(kind)) / 2; }

    HelpTextLayout finish()
    {
        layout_.height = y_;
        return std::move(layout_);
    }

private:
    static std::string firstWord(const std::string& text)
    {
        return text.substr(0, text.find(' '));
    }

    bool fitsBeside(const char* font, const std::string& word, LONG room) const
    {
        return room > 0 && word.size() <= static_cast<std::size_t>(room) && measure_.width(font, word) <= room;
    }

    // How much of text goes on one line of `room` pixels: up to the last
    // space that fits, else as many characters as fit (at least one). No
    // character is narrower than a pixel, so a prefix of more bytes than the
    // room is never measured: a long panel costs no more in a narrow window.
    std::size_t fittingPrefix(const char* font, const std::string& text, LONG room) const
    {
        // room is negative when the line starts beyond the width; without the clamp the cast would
        // give a huge limit.
        const std::size_t most = static_cast<std::size_t>(std::max<LONG>(room, 0));
        std::size_t fits = 0;  // the longest prefix ending before a space (or the end) that fits
        for (std::size_t from = 0;;) {
            const std::size_t space = text.find(' ', from);
            const std::size_t end = space == std::string::npos ? text.size() : space;
            if (end > most)
                break;
            // Inside a run of spaces the prefix ends in a space and is not measured, so fits stays
            // at the end of a word. At 7 pixels a character and room 50, "add a record" measures
            // 21, 35, then 84, which gives 5.
            if (end > 0 && text[end - 1] != ' ') {
                if (measure_.width(font, text.substr(0, end)) > room)
                    break;
                fits = end;
            }
            if (space == std::string::npos)
                break;
            from = space + 1;
        }
        if (fits > 0)
            return fits;
        // Not even the first word fits, so it is cut by characters: ten letters of 7 pixels in
        // room 50 give 7. One character is taken even if it is too wide, because wrapped needs
        // progress.
        std::size_t chars = 1;
        while (chars < text.size() && chars < most && measure_.width(font, text.substr(0, chars + 1)) <= room)
            ++chars;
        return chars;
    }

    void add(const std::string& text, HelpLineKind kind, LONG x, SHORT link)
    {
        const LONG height = measure_.lineHeight(helpFontOf(kind));
        layout_.lines.push_back({text, kind, x, y_, height, link});
        y_ += height;
    }

    LONG width_;
    const HelpTextMeasure& measure_;
    HelpTextLayout layout_;
    // The top of the next line, and in the end the height of the whole layout, gaps included.
    LONG y_ = 0;
};

// Where the second column of a fixed line starts: after the first run of
// two or more spaces that follows its first word; its indent if it has none.
std::size_t secondColumn(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return 0;
    const std::size_t gap = line.find("  ", first);
    if (gap == std::string::npos)
        return first;
    // For "  F1    Help" the first word is at 2, the gap at 4 and the column at 8. Spaces at the
    // end of the line do not count as a gap before a column.
    const std::size_t column = line.find_first_not_of(' ', gap);
    return column == std::string::npos ? first : column;
}

void layFixedText(Writer& writer, const std::string& text, const HelpTextMeasure& measure)
{
    const LONG charWidth = std::max<LONG>(1, measure.width(helpFixedPitchFont, " "));
    for (const std::string& line : splitLines(text)) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) {
            writer.gap(HelpLineKind::Fixed);
            continue;
        }
        const LONG x = static_cast<LONG>(indent) * charWidth;
        // The hang is counted from the indent, since wrapped adds it to x. With an indent of 2, a
        // second column at 8 and 7-pixel characters, x is 14 and hang 42, so continuation lines
        // start at 56, under the second column.
        const LONG hang = static_cast<LONG>(secondColumn(line) - indent) * charWidth;
        writer.wrapped(line.substr(indent), HelpLineKind::Fixed, x, hang);
    }
}

void layParagraphs(Writer& writer, const std::string& text)
{
    bool first = true;
    for (const std::string& paragraph : helpParagraphs(text)) {
        if (!first)
            writer.gap(HelpLineKind::Text);
        writer.wrapped(paragraph, HelpLineKind::Text, 0);
        first = false;
    }
}

void layLinks(Writer& writer, const HelpPage& page, const HelpTextMeasure& measure)
{
    if (page.links.empty())
        return;
    // Without text, the links follow the heading's half gap directly.
    if (!page.text.empty())
        writer.gap(HelpLineKind::Text);
    LONG indent = 0;
    if (!page.linksHeading.empty()) {
        writer.wrapped(page.linksHeading, HelpLineKind::Text, 0);
        indent = measure.width(helpTextFont, linkIndent);
    }
    // The index into page.links goes with each line, so all lines of a wrapped title lead to the
    // same link.
    for (std::size_t i = 0; i < page.links.size(); ++i)
        writer.wrapped(page.links[i].title, HelpLineKind::Link, indent, 0, static_cast<SHORT>(i));
}

}  // namespace

const char* helpFontOf(HelpLineKind kind)
{
    switch (kind) {
    case HelpLineKind::Heading:
        return helpHeadingFont;
    case HelpLineKind::Fixed:
        return helpFixedPitchFont;
    case HelpLineKind::Text:
    case HelpLineKind::Link:
        break;
    }
    return helpTextFont;
}

// The backend is looked up on each call, not when the measure is built, so a measure made before
// there is a backend uses it once it exists. Without one, each byte counts as 7 pixels and each
// line as 16.
HelpTextMeasure backendMeasure()
{
    HelpTextMeasure measure;
    measure.width = [](const char* font, const std::string& text) {
        return haveBackend() ? backend().textWidth(font, text)
                             : static_cast<LONG>(text.size()) * fallbackCharWidth;
    };
    measure.lineHeight = [](const char* font) {
        if (!haveBackend())
            return fallbackLineHeight;
        const FontInfo info = backend().fontInfo(font);
        return std::max<LONG>(1, info.maxAscender + info.maxDescender + info.externalLeading);
    };
    return measure;
}

// "Press F1.", "  Then wait", a blank line and "Enter" give two paragraphs, "Press F1.  Then wait"
// and "Enter". Several blank lines in a row make a single break.
std::vector<std::string> helpParagraphs(const std::string& text)
{
    std::vector<std::string> paragraphs;
    std::string current;
    for (const std::string& line : splitLines(text)) {
        if (isBlank(line)) {
            if (!current.empty())
                paragraphs.push_back(std::move(current));
            // After the move the string's content is unspecified, so it is cleared before the next
            // paragraph is built in it.
            current.clear();
            continue;
        }
        if (!current.empty())
            current += endsSentence(current) ? "  " : " ";
        current += trimmed(line);
    }
    if (!current.empty())
        paragraphs.push_back(std::move(current));
    return paragraphs;
}

HelpTextLayout layoutHelpPage(const HelpPage& page, LONG width, const HelpTextMeasure& measure)
{
    Writer writer(width, measure);
    if (!page.heading.empty()) {
        writer.wrapped(page.heading, HelpLineKind::Heading, 0);
        writer.halfGap(HelpLineKind::Heading);
    }
    // Empty fixed text still takes the height of one blank line, while empty paragraph text takes
    // none.
    if (page.fixedPitch)
        layFixedText(writer, page.text, measure);
    else
        layParagraphs(writer, page.text);
    layLinks(writer, page, measure);
    return writer.finish();
}

}  // namespace pm
