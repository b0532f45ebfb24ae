// Laying a help page out for a width: paragraphs reflowed, the columns of a
// fixed panel kept, the links under the text; measured in whole characters.
#include "platform/pm/help/help_text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/row_name.h"

namespace {

using pm::HelpLineKind;

// Round numbers for pixels, so a position divided by ten is a column and no real font affects the
// results.
constexpr LONG charWidth = 10;
constexpr LONG lineHeight = 20;

// Stands in for the font: ten units for each character whatever font is asked for, so the break
// points can be worked out by counting letters.
pm::HelpTextMeasure characters()
{
    pm::HelpTextMeasure measure;
    measure.width = [](const char*, const std::string& text) { return static_cast<LONG>(text.size()) * charWidth; };
    measure.lineHeight = [](const char*) { return lineHeight; };
    return measure;
}

// Drops positions and the other kinds but keeps the page order, so a test can compare just the
// wrapped text.
std::vector<std::string> textsOf(const pm::HelpTextLayout& layout, HelpLineKind kind)
{
    std::vector<std::string> texts;
    for (const pm::HelpTextLine& line : layout.lines)
        if (line.kind == kind)
            texts.push_back(line.text);
    return texts;
}

struct ReflowRow {
    const char* name;
    std::string text;
    LONG columns;  // the width in characters
    std::vector<std::string> lines;
};

// In the first row, "Copy every disk of" has 18 characters and adding " the" would make 22, over
// the limit of 20, so "the" starts the next line. In the last row "matey" fills the five columns
// exactly, so a line may be as wide as the limit.
const ReflowRow reflowRows[] = {
    {"source lines joined and wrapped to the width",
     "Copy every disk of the\npackage onto blank disks.", 20,
     {"Copy every disk of", "the package onto", "blank disks."}},
    {"two spaces after a sentence, also where source lines meet",
     "Ahoy.  Read on.\nThen sail.", 40, {"Ahoy.  Read on.  Then sail."}},
    {"a blank line parts paragraphs", "One.\n\nTwo.", 40, {"One.", "Two."}},
    {"a word longer than the line is broken", "Plunderkit", 4, {"Plun", "derk", "it"}},
    {"the spaces at a break go", "Aye  matey", 5, {"Aye", "matey"}},
};

class Reflow : public ::testing::TestWithParam<ReflowRow> { };

TEST_P(Reflow, FillsLinesUpToTheWidth)
{
    const ReflowRow& row = GetParam();
    pm::HelpPage page;
    page.text = row.text;
    const pm::HelpTextLayout layout = pm::layoutHelpPage(page, row.columns * charWidth, characters());
    EXPECT_EQ(textsOf(layout, HelpLineKind::Text), row.lines);
    // Counts the indent as well as the text, because an indented line that fits by its text alone
    // could still run past the edge.
    for (const pm::HelpTextLine& line : layout.lines)
        EXPECT_LE(static_cast<LONG>(line.text.size()) * charWidth + line.x, row.columns * charWidth) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Rows, Reflow, ::testing::ValuesIn(reflowRows),
                         testing_support::RowNamedBy<&ReflowRow::name>());

TEST(HelpTextLayout, AFixedPanelKeepsItsColumnsAndWrapsUnderTheSecond)
{
    pm::HelpPage page;
    page.fixedPitch = true;
    // In the second line the key starts at column 2 and its description at column 10, after five
    // letters and three spaces. With 30 columns, "package." no longer fits and has to continue at
    // column 10, under the description.
    page.text = "In the log\n  Alt+P   Pirate the chosen package.\n\n  F1      Help.";
    const pm::HelpTextLayout layout = pm::layoutHelpPage(page, 30 * charWidth, characters());
    struct Seen {
        std::string text;
        LONG x;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const pm::HelpTextLine& line : layout.lines) {
        EXPECT_EQ(line.kind, HelpLineKind::Fixed);
        // Leading spaces show up as the x position and not in the text, so the position is turned
        // back into columns for comparison.
        seen.push_back({line.text, line.x / charWidth});
    }
    const std::vector<Seen> expected = {
        {"In the log", 0}, {"Alt+P   Pirate the chosen", 2}, {"package.", 10}, {"F1      Help.", 2}};
    // Ends the test on a wrong count, since the loop and the gap check below index both lists.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].text, expected[i].text) << i;
        EXPECT_EQ(seen[i].x, expected[i].x) << i;
    }
    // The blank source line stays a gap of a line.
    EXPECT_EQ(layout.lines[3].y - layout.lines[2].y, 2 * lineHeight);
}

TEST(HelpTextLayout, HeadingTextThenTheLinksEachWithItsIndex)
{
    pm::HelpPage page;
    page.heading = "Pirate";
    page.text = "Copy the disks.";
    page.linksHeading = "See also:";
    // The second title has 43 characters and cannot fit in 30 columns, so it must wrap.
    page.links = {{4023, "Drives"}, {4041, "Define > Disk Types, the drives of a format"}};
    const pm::HelpTextLayout layout = pm::layoutHelpPage(page, 30 * charWidth, characters());
    ASSERT_GE(layout.lines.size(), 5u);
    EXPECT_EQ(layout.lines[0].kind, HelpLineKind::Heading);
    // The heading over the links is laid out as ordinary text, so it is listed with the body and
    // not as a link or a heading.
    EXPECT_EQ(textsOf(layout, HelpLineKind::Text), (std::vector<std::string>{"Copy the disks.", "See also:"}));
    std::vector<SHORT> linkOfLines;
    for (const pm::HelpTextLine& line : layout.lines) {
        if (line.kind == HelpLineKind::Link) {
            // The value is the position in page.links and not the panel id. Each line of a wrapped
            // title carries it, so any of those lines leads to the same link.
            linkOfLines.push_back(line.link);
            EXPECT_GT(line.x, 0) << "links stand in under their heading";
        }
    }
    EXPECT_EQ(linkOfLines, (std::vector<SHORT>{0, 1, 1})) << "the long title takes two lines";
    // Lines follow one another down the page, and the page ends under the last.
    for (std::size_t i = 1; i < layout.lines.size(); ++i)
        EXPECT_GE(layout.lines[i].y, layout.lines[i - 1].y + layout.lines[i - 1].height);
    // The height is the lower edge of the last line, with no margin added.
    EXPECT_EQ(layout.height, layout.lines.back().y + layout.lines.back().height);
}

}  // namespace
