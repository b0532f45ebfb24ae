// Which records a typed filter keeps: each word somewhere in the entry's
// texts or the names of its definitions, folded as the name sort folds,
// every word needed; on a record made by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog_record.h"
#include "catalog/entry_filter.h"
#include "tests/support/row_name.h"

namespace {

// One record: the entry's own texts and the names its letters lead to.
struct Fixture {
    SoftwareEntry entry{};
    CatalogRecord record{};
    Fixture()
    {
        std::strcpy(entry.name, "Kraken Quest");
        std::strcpy(entry.version, "2.1b");
        std::strcpy(entry.installCommand, "A:INSTALL");
        std::strcpy(entry.runCommand, "KRAKEN.EXE");
        std::strcpy(entry.comment, "Hunt the beast of the deep");
        record.entry = &entry;
        record.versionText = entry.version;
        record.installText = entry.installCommand;
        record.runText = entry.runCommand;
        record.commentText = entry.comment;
        record.softwareTypeText = "Action Game";
        record.diskTypeText = "3\xAB\" DD";  // 3½" DD
        record.piracyClassText = "Cabin Boy";
        record.osText = "OS/2";
        record.protectionText = "Protected";
        record.obsoleteText = "Obsolete";
    }
};

struct Row {
    PCSZ name;
    PCSZ typed;
    bool kept;
};

const Row rows[] = {
    {"a word of the name", "quest", true},
    {"capitals fold", "KRAKEN qUeSt", true},
    {"inside a word", "rake", true},
    {"the version", "2.1B", true},
    {"the install text", "a:inst", true},
    {"the run text", ".exe", true},
    {"the comment", "BEAST", true},
    {"the software type", "action", true},
    {"the disk type, with a code page 437 letter", "3\xAB", true},
    {"the piracy class", "cabin", true},
    {"the native system", "os/2", true},
    {"every word must be found", "kraken galleon", false},
    {"words may be found in different texts", "deep cabin 2.1", true},
    {"blanks around and between words", "  hunt    game ", true},
    {"protection is not searched", "protected", false},
    {"the obsolete flag is not searched", "obsolete", false},
    {"words do not join across texts", "questa", false},
    {"a word longer than every text", "kraken quest hunt the beast of the deep and more", false},
    {"nothing but blanks keeps everything", "   ", true},
};

class FilterRows : public ::testing::TestWithParam<Row> { };

TEST_P(FilterRows, KeepOrHide)
{
    const Row& row = GetParam();
    Fixture f;
    EntryFilter filter = MakeEntryFilter(row.typed);
    EXPECT_EQ(RecordMatches(f.record, filter), row.kept) << '"' << row.typed << '"';
    EXPECT_EQ(FilterRecord(&f.record.core, &filter) != FALSE, row.kept)
        << "the view's filter function agrees";
}

INSTANTIATE_TEST_SUITE_P(Rows, FilterRows, ::testing::ValuesIn(rows),
                         testing_support::RowNamedBy<&Row::name>());

// The name sort folds A to Z only: an accented letter matches itself, not
// its capital, as the view's find as you type and its sort do.
TEST(EntryFilter, CodePage437LettersMatchThemselvesOnly)
{
    Fixture f;
    std::strcpy(f.entry.name, "M\x81hle");  // Mühle
    EXPECT_TRUE(RecordMatches(f.record, MakeEntryFilter("\x81")));
    EXPECT_TRUE(RecordMatches(f.record, MakeEntryFilter("M\x81H")));
    EXPECT_FALSE(RecordMatches(f.record, MakeEntryFilter("\x9A")))
        << "U umlaut is another letter to the sort";
}

TEST(EntryFilter, WordsAreSplitAtBlanksAndFolded)
{
    EXPECT_EQ(MakeEntryFilter(" Sea\tKRAKEN  x ").words, (std::vector<std::string>{"sea", "kraken", "x"}));
    EXPECT_TRUE(MakeEntryFilter("").words.empty());
    EXPECT_TRUE(MakeEntryFilter(nullptr).words.empty());
}

}  // namespace
