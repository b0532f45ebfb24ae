// CompareNoCase and the five key chains of CompareRecords, on records made
// by hand.
#include <gtest/gtest.h>

#include <cstring>

#include "catalog/catalog_record.h"
#include "catalog/sort_orders.h"
#include "program_state/settings.h"
#include "tests/support/row_name.h"

namespace {

struct NoCaseRow {
    PCSZ name;
    PCSZ a;
    PCSZ b;
    // The exact difference, not just its sign: the first differing byte of a minus that of b, both
    // folded. For "[" against "A" that is 91 - 97 = -6.
    LONG expected;
};

// The row "\x81" against "z" must give 129 - 122 = 7. Read as a signed char, 0x81 would be -127
// and the result -249, so even the sign would turn.
const NoCaseRow noCaseRows[] = {
    {"case only", "Kraken", "kRAKEN", 0},
    {"both empty", "", "", 0},
    {"last letter differs", "abc", "abd", 'c' - 'd'},
    {"a prefix is smaller", "ab", "abc", -'c'},  // a prefix is smaller: its NUL is compared
    {"a longer text is larger", "abc", "ab", 'c'},
    {"folded before the difference", "B", "a", 'b' - 'a'},  // folded before the difference is taken
    {"only A to Z fold", "[", "A", '[' - 'a'},        // only A to Z fold, so '[' sorts before the letters
    {"bytes are unsigned", "\x81", "z", 0x81 - 'z'},  // bytes are unsigned: u-umlaut after every ASCII letter
    {"accented capitals do not fold", "\x90", "\x82", 0x90 - 0x82},  // accented capitals are not folded
    {"highest byte against lowest", "\xff", "\x01", 0xff - 0x01},
};

class NoCase : public ::testing::TestWithParam<NoCaseRow> { };

TEST_P(NoCase, IsTheDifferenceOfTheFirstDifferingFoldedBytes)
{
    const NoCaseRow& row = GetParam();
    EXPECT_EQ(CompareNoCase(row.a, row.b), row.expected) << '"' << row.a << "\" vs \"" << row.b << '"';
}

INSTANTIATE_TEST_SUITE_P(Rows, NoCase, ::testing::ValuesIn(noCaseRows),
                         testing_support::RowNamedBy<&NoCaseRow::name>());

// An entry with name, version and the four letters that sort keys look at.
struct Keys {
    PCSZ name;
    PCSZ version;
    // Declared in the order in which Letters takes them, which is not the order of comparison:
    // order 'A' looks at os before diskType.
    char softwareType, diskType, os, piracyClass;
};

struct Row {
    PCSZ what;
    char order;
    Keys a;
    Keys b;
    int expectedSign;  // -1: a first, 1: b first, 0: equal
};

const Keys base = {"Kraken", "1.0", 'B', 'B', 'B', 'B'};

// k comes by value, so base stays unchanged for the other rows. Wrapping Letters in With sets both
// the texts and the letters of a row.
Keys With(Keys k, PCSZ name, PCSZ version)
{
    k.name = name;
    k.version = version;
    return k;
}
Keys Letters(char s, char d, char o, char p)
{
    return {"Kraken", "1.0", s, d, o, p};
}

// Several rows set a later key against the deciding one, so that a swapped pair of keys turns the
// sign. In "OS first", os is 'B' against 'C' and gives -1, while disk type and piracy class, 'C'
// against 'B', would both give 1. In the last row "\x81" and "ber" are separate literals because a
// hex escape takes every hex digit that follows, and 'b' and 'e' are hex digits.
const Row rows[] = {
    {"names differing in case only: the version decides", 'A', With(base, "KRAKEN", "2.0"),
     With(base, "kraken", "1.0"), 1},
    {"by name before everything", 'A', With(Letters('Z', 'Z', 'Z', 'Z'), "Anchor", "9"),
     With(base, "Bilge", "1"), -1},
    {"equal name and version: OS first", 'A', Letters('B', 'C', 'B', 'C'), Letters('B', 'B', 'C', 'B'), -1},
    {"then disk type", 'A', Letters('B', 'B', 'B', 'C'), Letters('B', 'C', 'B', 'B'), -1},
    {"then piracy class", 'A', Letters('B', 'B', 'B', 'B'), Letters('B', 'B', 'B', 'C'), -1},
    {"software type is no key of by name", 'A', Letters('B', 'B', 'B', 'B'), Letters('R', 'B', 'B', 'B'), 0},
    {"fully equal records", 'A', base, base, 0},
    {"by piracy class: Unknown first", 'B', With(Letters('B', 'B', 'B', 'A'), "Zed", "1"),
     With(base, "Able", "1"), -1},
    {"by piracy class: Rental (slot 3) before First Officer (slot 4)", 'B', Letters('B', 'B', 'B', 'D'),
     Letters('B', 'B', 'B', 'E'), -1},
    {"by piracy class: Cabin Boy (slot 7) after Lieutennant (slot 6)", 'B', Letters('B', 'B', 'B', 'H'),
     Letters('B', 'B', 'B', 'G'), 1},
    {"by piracy class: then name", 'B', With(base, "Bilge", "1"), With(base, "anchor", "1"), 1},
    {"by piracy class: software type is no key", 'B', Letters('C', 'B', 'B', 'B'),
     Letters('B', 'B', 'B', 'B'), 0},
    {"by software type first", 'C', With(Letters('B', 'B', 'B', 'B'), "Zed", "1"),
     With(Letters('C', 'B', 'B', 'B'), "Able", "1"), -1},
    {"by software type: slot 26 ('[') after slot 1", 'C', Letters('[', 'B', 'B', 'B'),
     Letters('B', 'B', 'B', 'B'), 1},
    {"by software type: letters are unsigned bytes", 'C', Letters('\xc1', 'B', 'B', 'B'),
     Letters('a', 'B', 'B', 'B'), 1},
    {"by software type: piracy class last", 'C', Letters('B', 'B', 'B', 'C'), Letters('B', 'B', 'B', 'B'), 1},
    {"by disk type first", 'D', With(Letters('B', 'B', 'B', 'B'), "Zed", "1"),
     With(Letters('B', 'C', 'B', 'B'), "Able", "1"), -1},
    {"by disk type: OS before piracy class", 'D', Letters('B', 'B', 'B', 'C'), Letters('B', 'B', 'C', 'B'),
     -1},
    {"by operating system first", 'E', With(Letters('B', 'B', 'C', 'B'), "Able", "1"),
     With(Letters('B', 'B', 'B', 'B'), "Zed", "1"), 1},
    {"by operating system: disk type before piracy class", 'E', Letters('B', 'C', 'B', 'B'),
     Letters('B', 'B', 'B', 'C'), 1},
    {"by operating system: name before version", 'E', With(base, "a", "2"), With(base, "B", "1"), -1},
    {"an order outside A to E compares all equal", 'Z', With(base, "Able", "1"), With(base, "Zed", "1"), 0},
    {"NUL is no order either", '\0', With(base, "Able", "1"), With(base, "Zed", "1"), 0},
    {"a name starting with u-umlaut after every ASCII name", 'A',
     With(base,
          "\x81"
          "ber",
          "1"),
     With(base, "zulu", "1"), 1},
};

SoftwareEntry EntryOf(const Keys& k)
{
    // Value initialization gives the members not set below the same start in both entries, so a
    // nonzero result can only come from the keys of the row.
    SoftwareEntry e{};
    e.name = k.name;
    e.version = k.version;
    e.softwareType = k.softwareType;
    e.diskType = k.diskType;
    e.nativeOs = k.os;
    e.piracyClass = k.piracyClass;
    e.protection = 'B';
    e.obsolete = 'A';
    return e;
}

int Sign(int v)
{
    // Each comparison yields 0 or 1: for -7 this is 0 - 1 = -1, for 7 it is 1 - 0 = 1, and for 0
    // it stays 0.
    return (v > 0) - (v < 0);
}

class KeyChains : public ::testing::TestWithParam<Row> {
protected:
    // sortOrder is a global that outlives the test. Without the reset, a row with 'Z' or NUL would
    // leave its order to whichever test runs next. TearDown also runs after a failed expectation.
    void TearDown() override { sortOrder = 'A'; }
};

TEST_P(KeyChains, OrderTheRecords)
{
    const Row& row = GetParam();
    // The records only point to these entries, so both must live until the last comparison.
    SoftwareEntry ea = EntryOf(row.a);
    SoftwareEntry eb = EntryOf(row.b);
    CatalogRecord ra{};
    CatalogRecord rb{};
    ra.entry = &ea;
    rb.entry = &eb;
    // CompareRecords is not passed the order, so it has to be in the global before the first call.
    sortOrder = row.order;
    EXPECT_EQ(Sign(CompareRecords(&ra.core, &rb.core, nullptr)), row.expectedSign) << row.what;
    // With the arguments swapped the sign must turn too, as a sort relies on both directions
    // agreeing. A row that expects 0 expects 0 again.
    EXPECT_EQ(Sign(CompareRecords(&rb.core, &ra.core, nullptr)), -row.expectedSign)
        << row.what << " (swapped)";
}

INSTANTIATE_TEST_SUITE_P(Rows, KeyChains, ::testing::ValuesIn(rows),
                         testing_support::RowNamedBy<&Row::what>());

// Both entries share every key and differ only in the six members set on b, so a nonzero result
// under one of the five orders means that such a member has become a key.
TEST(KeyChainsBeyondTheKeys, ProtectionObsoleteDiskCountAndTextsNeverDecide)
{
    SoftwareEntry a = EntryOf(base);
    SoftwareEntry b = EntryOf(base);
    b.protection = 'D';
    b.obsolete = 'B';
    b.diskCount = 99;
    b.installCommand = "INSTALL";
    b.runCommand = "RUN";
    b.comment = "different";
    CatalogRecord ra{};
    CatalogRecord rb{};
    ra.entry = &a;
    rb.entry = &b;
    for (char order : {'A', 'B', 'C', 'D', 'E'}) {
        sortOrder = order;
        EXPECT_EQ(CompareRecords(&ra.core, &rb.core, nullptr), 0) << order;
    }
    // A plain TEST has no TearDown of its own here, so it puts the order back itself; the loop
    // ends on 'E'.
    sortOrder = 'A';
}

}  // namespace
