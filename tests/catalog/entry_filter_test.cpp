// Which records a typed filter keeps: each word somewhere in the entry's
// texts or the names of its definitions, folded as the name sort folds,
// every word needed; on a record made by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog_record.h"
#include "catalog/entry_filter.h"
#include "catalog/sort_orders.h"
#include "tests/support/row_name.h"

namespace {

// One record: the entry's own texts and the names its letters lead to.
struct Fixture {
    SoftwareEntry entry{};
    CatalogRecord record{};
    Fixture()
    {
        entry.name = "Kraken Quest";
        entry.version = "2.1b";
        entry.installCommand = "A:INSTALL";
        entry.runCommand = "KRAKEN.EXE";
        entry.comment = "Hunt the beast of the deep";
        record.entry = &entry;
        record.versionText = entry.version;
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
    f.entry.name = "M\x81hle";  // Mühle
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

namespace {

// A text in a buffer as an entry's field holds it: what follows the NUL is
// left over from before and must never be found.
struct BufferRow {
    PCSZ name;
    std::string bytes;  // the whole buffer
    PCSZ word;          // folded
    bool found;
};

std::string buffer(const std::string& text, const std::string& after, std::size_t size)
{
    std::string b = text;
    b.push_back('\0');
    b += after;
    b.resize(size, 'x');
    return b;
}

const BufferRow bufferRows[] = {
    {"at the start", buffer("Kraken", "", 32), "kra", true},
    {"the last letters before the NUL", buffer("Sea Kraken", "", 32), "ken", true},
    {"across the eighth byte", buffer("Galleons ahoy", "", 32), "onsa", false},
    {"across the eighth byte, found", buffer("Galleons ahoy", "", 32), "ons a", true},
    {"one letter, the last one", buffer("abcdefghijklmno", "", 16), "o", true},
    {"after the NUL is not the text", buffer("Sea", "Kraken", 32), "kraken", false},
    {"not across the NUL", buffer("Sea Kra", "ken", 32), "kraken", false},
    {"a text that fills its buffer", std::string("0123456789ABCDEF"), "cdef", true},
    {"a buffer of no whole chunk", buffer("Ahoy", "", 5), "hoy", true},
    {"a buffer of one chunk and a bit", buffer("Pieces of eight", "", 17), "eight", true},
    {"capitals fold both ways", buffer("kRaKeN", "", 32), "kraken", true},
    {"only A to Z fold", buffer("[KRAKEN]", "", 32), "{kraken}", false},
    {"a code page 437 letter is itself", buffer("M\x81hle", "", 32), "m\x81h", true},
    {"its capital is another letter", buffer("M\x9Ahle", "", 32), "m\x81h", false},
    {"a word longer than the text", buffer("Sea", "", 32), "seaside", false},
    {"an empty text", buffer("", "Kraken", 32), "k", false},
};

class BufferSearch : public ::testing::TestWithParam<BufferRow> { };

// The buffer search and the plain one agree wherever the plain one may read.
TEST_P(BufferSearch, FindsTheWordInTheTextOnly)
{
    const BufferRow& row = GetParam();
    const std::vector<char> bytes(row.bytes.begin(),
                                  row.bytes.end());  // exactly the buffer, for the sanitizers
    EXPECT_EQ(BufferContainsNoCase(bytes.data(), bytes.size(), row.word), row.found);
    if (std::find(bytes.begin(), bytes.end(), '\0') != bytes.end())
        EXPECT_EQ(ContainsNoCase(bytes.data(), row.word), row.found) << "the plain search agrees";
}

INSTANTIATE_TEST_SUITE_P(Rows, BufferSearch, ::testing::ValuesIn(bufferRows),
                         testing_support::RowNamedBy<&BufferRow::name>());

}  // namespace
