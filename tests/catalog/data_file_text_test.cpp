// The data file's line helpers: keyword lines read and written, line ends,
// trailing blanks and padding.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/data_file.h"
#include "tests/catalog/catalog_environment.h"
#include "tests/support/row_name.h"

namespace {

using catalog_testing::CatalogEnvironment;

// Checks the text routines beneath the data file: taking a keyword line apart into a number and a
// value, writing one, and cutting, trimming and padding text in place. Parsing runs once for each
// row of a table, while the other routines loop over small local tables. The parser and the text
// helpers work on the caller's buffer, so literals are first copied into local arrays. The keyword
// tests hold a CatalogEnvironment, and the plain text helpers run without one.
struct KeywordRow {
    PCSZ name;
    PCSZ line;
    ULONG number;
    PCSZ value;  // what the value buffer holds afterwards ("untouched" left as filled)
};

// No row has this as a real value, so finding it after the call means that the parser did not
// write to the buffer.
constexpr PCSZ untouched = "untouched";

// Number 0 means no known keyword, but the value is still filled in once the line starts with a
// percent sign: "%VERSIONS=1" gives 0 and "1". A caller must therefore go by the number and not by
// the value.
const KeywordRow keywordRows[] = {
    {"version", "%VERSION=1.10", KEYWORD_VERSION, "1.10"},
    {"lower case keyword", "%version=1.99", KEYWORD_VERSION, "1.99"},
    {"no value", "%VERSION", KEYWORD_VERSION, ""},
    {"disk types", "%DISKTYPES=3", KEYWORD_DISKTYPES, "3"},
    {"mixed case classes", "%Classes=16", KEYWORD_CLASSES, "16"},
    {"software types zero", "%SOFTWARETYPES=0", KEYWORD_SOFTWARETYPES, "0"},
    {"blanks empty", "%BLANKS=", KEYWORD_BLANKS, ""},
    {"line feed ends the line", "%NUMENTRYS=5\nrest after a line feed", KEYWORD_NUMENTRYS, "5"},
    {"software without value", "%SOFTWARE", KEYWORD_SOFTWARE, ""},
    {"software with value", "%SOFTWARE=ignored", KEYWORD_SOFTWARE, "ignored"},
    {"label", "%LABEL=Booty", KEYWORD_LABEL, "Booty"},
    {"first equals ends the keyword", "%DISKTYPES=3=4", KEYWORD_DISKTYPES, "3=4"},  // the first "=" ends the keyword
    {"space before equals", "%NUMENTRYS =1", 0, "1"},                     // a space makes the keyword unknown
    {"space after percent", "% NUMENTRYS=1", 0, "1"},
    {"longer keyword", "%VERSIONS=1", 0, "1"},
    {"shorter keyword", "%VERSIO=1", 0, "1"},
    {"no keyword", "%=1", 0, "1"},
    {"percent alone", "%", 0, ""},
    {"no percent", "VERSION=1.10", 0, untouched},  // no "%": the value buffer is left as it was
    {"empty line", "", 0, untouched},
};

class KeywordLines : public ::testing::TestWithParam<KeywordRow> {
protected:
    CatalogEnvironment environment;
};

TEST_P(KeywordLines, GiveTheKeywordNumberAndValue)
{
    const KeywordRow& row = GetParam();
    // A writable copy, since the parser changes the line. The longest row has 35 characters and
    // fits with its terminator.
    char line[64];
    std::strcpy(line, row.line);
    char value[32];
    std::memset(value, 'x', sizeof value);
    std::strcpy(value, untouched);
    EXPECT_EQ(ParseKeywordLine(line, value, sizeof value), row.number) << row.line;
    EXPECT_STREQ(value, row.value) << row.line;
    // The "=" comes back: only the line end is cut.
    std::string expectedLine = row.line;
    // Without a line feed find gives npos and substr keeps the whole line. "%NUMENTRYS=5" followed
    // by a line feed and more text is expected back as "%NUMENTRYS=5".
    expectedLine = expectedLine.substr(0, expectedLine.find('\n'));
    EXPECT_EQ(std::string(line), expectedLine);
}

INSTANTIATE_TEST_SUITE_P(Rows, KeywordLines, ::testing::ValuesIn(keywordRows),
                         testing_support::RowNamedBy<&KeywordRow::name>());

TEST(KeywordValue, LongerThanItsBufferStaysTerminatedAndTheRestIsNul)
{
    CatalogEnvironment environment;
    char line[] = "%BLANKS=1234567890";
    // Eight bytes hold seven digits and the terminator, so 1234567890 is cut to 1234567.
    char value[8];
    std::memset(value, 'x', sizeof value);
    EXPECT_EQ(ParseKeywordLine(line, value, sizeof value), KEYWORD_BLANKS);
    EXPECT_STREQ(value, "1234567");

    char shortLine[] = "%BLANKS=1";
    // Filled with x again so that the zeros found below must come from this call: "1" goes into
    // byte 0, and bytes 1 to 7 must be cleared.
    std::memset(value, 'x', sizeof value);
    ParseKeywordLine(shortLine, value, sizeof value);
    for (std::size_t i = 1; i < sizeof value; ++i) {
        EXPECT_EQ(value[i], '\0') << i;
    }
}

// Gives back what WriteKeywordLine put into a stream over a zeroed buffer. The stream is buffered,
// so the text is sure to be there only after fclose, and the buffer is read after that.
std::string Written(ULONG number, BOOL* result)
{
    char buffer[64] = {};
    std::FILE* file = fmemopen(buffer, sizeof buffer, "w");
    *result = WriteKeywordLine(number, file);
    std::fclose(file);
    return buffer;
}

TEST(KeywordWriting, IsPercentKeywordAndEqualsExceptForSoftware)
{
    CatalogEnvironment environment;
    const struct {
        ULONG number;
        PCSZ text;
    } rows[] = {
        {KEYWORD_VERSION, "%VERSION="},   {KEYWORD_DISKTYPES, "%DISKTYPES="},
        {KEYWORD_CLASSES, "%CLASSES="},   {KEYWORD_SOFTWARETYPES, "%SOFTWARETYPES="},
        {KEYWORD_BLANKS, "%BLANKS="},     {KEYWORD_NUMENTRYS, "%NUMENTRYS="},
        {KEYWORD_SOFTWARE, "%SOFTWARE"},  {KEYWORD_LABEL, "%LABEL="},
    };
    for (const auto& row : rows) {
        // Starts as the opposite of what is expected, so a result that is never set fails the
        // check.
        BOOL ok = FALSE;
        EXPECT_EQ(Written(row.number, &ok), row.text);
        EXPECT_TRUE(ok) << row.text;
    }
    // 0 is what the parser gives for an unknown keyword, and 9 belongs to no keyword either. Both
    // must write nothing at all, not even the percent sign.
    for (ULONG bad : {0u, 9u}) {
        BOOL ok = TRUE;
        EXPECT_EQ(Written(bad, &ok), "");
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(KeywordWriting, FailsWhenTheFileRefusesTheWrite)
{
    CatalogEnvironment environment;
    // A stream opened for reading refuses every write, which brings about the failure without a
    // full disk.
    std::FILE* readOnly = std::fopen("/dev/null", "r");
    ASSERT_NE(readOnly, nullptr);
    EXPECT_FALSE(WriteKeywordLine(KEYWORD_VERSION, readOnly));
    std::fclose(readOnly);
}

TEST(TextHelpers, StripNewlineCutsAtTheFirstLineFeed)
{
    // Only the line feed and what follows it go. A carriage return before it stays, so a caller
    // reading CRLF lines still has that to remove.
    const struct {
        PCSZ in, out;
    } rows[] = {{"abc\n", "abc"}, {"abc\r\n", "abc\r"}, {"a\nb\n", "a"}, {"\n", ""}, {"abc", "abc"}, {"", ""}};
    for (const auto& row : rows) {
        char text[16];
        std::strcpy(text, row.in);
        StripNewline(text);
        EXPECT_STREQ(text, row.out);
    }
}

TEST(TextHelpers, TrimTrailingBlanksRemovesOnlySpaces)
{
    // Tabs and leading spaces stay, and a text of spaces alone becomes empty.
    const struct {
        PCSZ in, out;
    } rows[] = {{"abc   ", "abc"}, {"   ", ""}, {"a b ", "a b"}, {"abc\t", "abc\t"}, {" abc", " abc"}, {"", ""}};
    for (const auto& row : rows) {
        char text[16];
        std::strcpy(text, row.in);
        TrimTrailingBlanks(text);
        EXPECT_STREQ(text, row.out);
    }
}

TEST(TextHelpers, PadWithBlanksFillsToTheWidthAndLeavesLongerTexts)
{
    // The width is a minimum and never a cut: "ab" at 5 gains three spaces, while "abcdef" at 5
    // keeps its six characters. The buffer must have room for the width and the terminator.
    const struct {
        PCSZ in;
        ULONG width;
        PCSZ out;
    } rows[] = {{"ab", 5, "ab   "}, {"", 3, "   "}, {"abcde", 5, "abcde"}, {"abcdef", 5, "abcdef"}, {"ab", 0, "ab"}};
    for (const auto& row : rows) {
        char text[16];
        std::strcpy(text, row.in);
        PadWithBlanks(text, row.width);
        EXPECT_STREQ(text, row.out);
    }
}

}  // namespace
