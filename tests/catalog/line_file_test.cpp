// The line reader's limit: a line of MAX_LINE_LENGTH characters is read
// whole, a longer one stops reading there, with memory bounded by the limit.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <unistd.h>

#include "catalog/line_file.h"
#include "tests/support/scratch_home.h"

namespace {

using testing_support::ScratchHome;

struct LimitRow {
    PCSZ what;
    std::string bytes;
    bool readWhole;  // the long line comes back whole
};

// Defined before limitRows, whose strings are built from it during start-up.
const std::string longest(MAX_LINE_LENGTH, 'x');

// The limit counts characters without the line end, so CR LF and LF give the same answer. The
// "first" rows put the long line at the end of the file, where no line end closes it.
const LimitRow limitRows[] = {
    {"the longest line, with CR LF", longest + "\r\nnext\r\n", true},
    {"the longest line, with LF", longest + "\nnext\n", true},
    {"the longest line, last and without a line end", "first\n" + longest, true},
    {"one character more, with CR LF", longest + "x\r\nnext\r\n", false},
    {"one character more, last and without a line end", "first\n" + longest + "x", false},
};

class LineLimit : public ::testing::TestWithParam<LimitRow> { };

TEST_P(LineLimit, HoldsAtTheLongestLine)
{
    ScratchHome home;
    home.write("lines", GetParam().bytes);
    LineFile lines;
    ASSERT_TRUE(OpenLineFile(lines, home.file("lines").c_str()));
    bool foundLong = false;
    // The loop ends both at the end of the file and at a line that is too long; only tooLong and
    // failed tell the two apart. For a line one character over, foundLong must stay false, so the
    // reader may not hand out its first MAX_LINE_LENGTH characters as a line.
    while (ReadLine(lines)) {
        foundLong = foundLong || lines.length == MAX_LINE_LENGTH;
    }
    EXPECT_EQ(foundLong, GetParam().readWhole);
    EXPECT_EQ(lines.tooLong, !GetParam().readWhole);
    EXPECT_EQ(lines.failed, GetParam().readWhole ? FALSE : TRUE);
}

// Test names may hold only letters, digits and underscores, so the rows are named by index.
INSTANTIATE_TEST_SUITE_P(Rows, LineLimit, ::testing::ValuesIn(limitRows),
                         [](const auto& info) { return "row" + std::to_string(info.index); });

TEST(LineFileMemory, AGigabyteWithoutALineEndIsRefusedWithinAMegabyteOfMemory)
{
    ScratchHome home;
    home.write("huge", "");
    // Extending the empty file to 1 GiB makes it read as NUL bytes, with no line feed anywhere,
    // without writing that data.
    ASSERT_EQ(truncate(home.file("huge").c_str(), 1L << 30), 0);
    LineFile lines;
    ASSERT_TRUE(OpenLineFile(lines, home.file("huge").c_str()));
    EXPECT_FALSE(ReadLine(lines));
    EXPECT_TRUE(lines.tooLong);
    EXPECT_EQ(lines.lineNumber, 1u);
    // 1 << 20 is one mebibyte, 1/1024 of the file: the buffer must stop growing at the limit and
    // not follow the file.
    EXPECT_LT(lines.capacity, std::size_t{1} << 20);
}

struct OpenRow {
    PCSZ what;
    std::string (*make)(const ScratchHome& home);
    bool missing;
    bool notPlainFile;
    int error;
};

// A dangling link counts as missing, because opening follows it to a target that does not exist.
// ENOTDIR sets neither flag, so callers have to look at error as well. The rows share one folder,
// so no row may create "none".
const OpenRow openRows[] = {
    {"no such file", [](const ScratchHome& home) { return home.file("none"); }, true, false, ENOENT},
    {"a dangling link",
     [](const ScratchHome& home) {
         symlink("none", home.file("link").c_str());
         return home.file("link");
     },
     true, false, ENOENT},
    {"a folder", [](const ScratchHome& home) { return home.path(); }, false, true, EISDIR},
    {"a path through a plain file",
     [](const ScratchHome& home) {
         home.write("plain", "x");
         return home.file("plain/inside");
     },
     false, false, ENOTDIR},
};

TEST(LineFileOpen, TellsAMissingFileFromOneThatIsThere)
{
    ScratchHome home;
    for (const OpenRow& row : openRows) {
        // A new LineFile for each row, so no flag or error from the row before can be mistaken for
        // this one's.
        LineFile lines;
        EXPECT_FALSE(OpenLineFile(lines, row.make(home).c_str())) << row.what;
        EXPECT_EQ(lines.missing, row.missing) << row.what;
        EXPECT_EQ(lines.notPlainFile, row.notPlainFile) << row.what;
        EXPECT_EQ(lines.error, row.error) << row.what;
    }
}

}  // namespace
