// The order a load hands the view: for every sort order, exactly what a
// stable sort by CompareRecords gives the entries in file order, on named
// sets of entries that make the compact key tie, fall short or overflow.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "catalog/catalog_state.h"
#include "catalog/data_file.h"
#include "catalog/entry_order.h"
#include "catalog/software_entry.h"
#include "catalog/sort_orders.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "tests/catalog/catalog_environment.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

namespace {

using namespace std::chrono_literals;

// An entry's sort keys; the comment names it, so equal entries can be told apart.
struct Keys {
    // Both texts are borrowed, so whatever they point into must live until Make has copied them
    // into an entry.
    const char* name;
    const char* version;
    char softwareType, diskType, os, piracyClass;
};

// The number goes into the comment, which the order tests read back to see where each entry ended
// up. Protection and obsolete get the same letter in every entry, so they can't tell two entries
// apart.
SoftwareEntry Make(const Keys& k, int number)
{
    SoftwareEntry e{};
    e.name = k.name;  // each cut at its field's limit
    e.version = k.version;
    e.softwareType = k.softwareType;
    e.diskType = k.diskType;
    e.nativeOs = k.os;
    e.piracyClass = k.piracyClass;
    e.protection = 'A';
    e.obsolete = 'A';
    e.comment = std::to_string(number).c_str();
    return e;
}

struct SetRow {
    const char* what;
    std::vector<Keys> entries;  // in file order
};

// These two must stay above setRows: its rows keep their c_str() pointers, and objects in one file
// are constructed in the order they are defined. The names are both 31 characters long and differ
// only in the last.
const std::string name31(31, 'q');
const std::string name31b = std::string(30, 'q') + 'r';

// No row states an expected order. Each set is sorted both ways and compared with ViewOrder, so a
// new set needs only its entries, with the file order chosen to differ from the sorted one where
// that matters.
const SetRow setRows[] = {
    {"names that differ only after the first eight bytes",
     {{"Treasure Map Two", "1", 'B', 'B', 'B', 'B'},
      {"Treasure Map One", "1", 'B', 'B', 'B', 'B'},
      {"Treasure Map", "1", 'B', 'B', 'B', 'B'}}},
    {"names that differ only in case, versions deciding",
     {{"KRAKEN", "2.0", 'B', 'B', 'B', 'B'},
      {"kraken", "1.0", 'B', 'B', 'B', 'B'},
      {"Kraken", "1.5", 'B', 'B', 'B', 'B'}}},
    {"a name that is a prefix of another",
     {{"abc", "1", 'B', 'B', 'B', 'B'},
      {"ab", "9", 'B', 'B', 'B', 'B'},
      {"a", "5", 'B', 'B', 'B', 'B'},
      {"", "1", 'B', 'B', 'B', 'B'}}},
    {"short names, the version and letters inside the first eight bytes",
     {{"ab", "2", 'B', 'C', 'D', 'E'},
      {"ab", "10", 'B', 'C', 'D', 'E'},
      {"ab", "1", 'B', 'C', 'C', 'E'},
      {"ab", "1", 'B', 'B', 'D', 'E'},
      {"ab", "1", 'C', 'B', 'D', 'A'}}},
    {"code page 437 letters after every ASCII one, not folded",
     {{"\x81"
       "ber",
       "1", 'B', 'B', 'B', 'B'},
      {"zebra", "1", 'B', 'B', 'B', 'B'},
      {"\x9a"
       "BER",
       "1", 'B', 'B', 'B', 'B'},
      {"[bracket", "1", 'B', 'B', 'B', 'B'}}},
    {"software types beyond Z: '[' to 'a'",
     {{"x", "1", 'a', 'B', 'B', 'B'},
      {"x", "1", '[', 'B', 'B', 'B'},
      {"x", "1", 'Z', 'B', 'B', 'B'},
      {"x", "1", '`', 'B', 'B', 'B'}}},
    {"names of the full width",
     {{name31b.c_str(), "1", 'B', 'B', 'B', 'B'},
      {name31.c_str(), "2", 'B', 'B', 'B', 'B'},
      {name31.c_str(), "1", 'B', 'B', 'B', 'B'}}},
    {"fully equal entries keep their file order",
     {{"Same", "1", 'B', 'B', 'B', 'B'},
      {"Other", "1", 'B', 'B', 'B', 'B'},
      {"same", "1", 'B', 'B', 'B', 'B'},
      {"SAME", "1", 'B', 'B', 'B', 'B'}}},
    {"names sharing their first 24 bytes, the rest and the versions deciding",
     {{"Jolly Roger Deluxe Editb", "1.2", 'B', 'B', 'B', 'B'},
      {"Jolly Roger Deluxe Edition", "1.10", 'B', 'B', 'B', 'B'},
      {"jolly roger deluxe edition", "1.1", 'B', 'B', 'B', 'B'},
      {"Jolly Roger Deluxe Edita", "9", 'B', 'B', 'B', 'B'},
      {"Jolly Roger Deluxe Edition", "1.1", 'C', 'B', 'B', 'B'}}},
    {"whole chains equal but for their last letter",
     {{name31.c_str(), "fifteen chars 1", 'B', 'B', 'B', 'C'},
      {name31.c_str(), "fifteen chars 1", 'B', 'B', 'B', 'B'},
      {name31.c_str(), "fifteen chars 1", 'B', 'B', 'C', 'A'},
      {name31.c_str(), "fifteen chars 1", 'B', 'C', 'A', 'A'}}},
    {"letters that differ in keys an order does not use",
     {{"x", "1", 'C', 'B', 'B', 'B'}, {"x", "1", 'B', 'B', 'B', 'B'}, {"x", "1", 'D', 'B', 'B', 'B'}}},
};

const char orders[] = {'A', 'B', 'C', 'D', 'E', 'Z'};

// What the view's own stable insertion gives: entries in file order sorted
// stably by the sort function.
std::vector<std::string> ViewOrder(std::vector<SoftwareEntry*> entries)
{
    // The comparison takes no order argument; the order comes from the sortOrder global, which the
    // caller has to set first. The vector is the function's own copy, so the caller's pointers
    // stay in file order.
    std::stable_sort(entries.begin(), entries.end(), [](const SoftwareEntry* a, const SoftwareEntry* b) {
        return CompareEntries(*a, *b) < 0;
    });
    std::vector<std::string> comments;
    for (const SoftwareEntry* e : entries) {
        comments.push_back(e->comment.c_str());
    }
    return comments;
}

std::vector<std::string> CommentsOf(const std::vector<SoftwareEntry*>& entries)
{
    std::vector<std::string> comments;
    for (const SoftwareEntry* e : entries) {
        comments.push_back(e->comment.c_str());
    }
    return comments;
}

// Sorted with the leading key parts alone.
std::vector<std::string> SortedForView(std::vector<SoftwareEntry*> entries)
{
    // keys[i] belongs to entries[i], and the keys are made afresh on each call because they depend
    // on the sortOrder in force. Keys kept from another order would not fit.
    std::vector<std::uint64_t> keys;
    for (const SoftwareEntry* e : entries) {
        keys.push_back(LeadingSortKey(*e));
    }
    // The pointers are rearranged in place in this function's copy, which is then read for the
    // result. A refusal is reported but doesn't stop the test, so the comparison that follows
    // still runs.
    EXPECT_TRUE(SortEntriesForView(entries.data(), keys.data(), static_cast<ULONG>(entries.size())));
    return CommentsOf(entries);
}

// Sorted with the first two parts, as a load takes them.
std::vector<std::string> SortedForViewWithTwoParts(std::vector<SoftwareEntry*> entries)
{
    // The element type picks the overload of SortEntriesForView: here each entry brings parts 0
    // and 1 of its key, so fewer ties are left to be settled from the entry itself.
    std::vector<EntrySortKeys> keys;
    for (const SoftwareEntry* e : entries) {
        keys.push_back({SortKeyAt(*e, 0), SortKeyAt(*e, 1)});
    }
    EXPECT_TRUE(SortEntriesForView(entries.data(), keys.data(), static_cast<ULONG>(entries.size())));
    return CommentsOf(entries);
}

// Many entries from a small alphabet: names share long prefixes, differ in
// case, and end at every length, so most comparisons fall to the later keys.
std::vector<SoftwareEntry> NearlyEqualEntries(std::size_t count)
{
    // A fixed seed gives the same entries on every run with the same library, so a failure can be
    // repeated.
    std::mt19937 random(14);
    const char letters[] = "aAbB\x81 ";
    // The bounds are inclusive and the array ends in a NUL: six letters make sizeof 7, so the
    // indexes run from 0 to 5 and the NUL is never drawn.
    std::uniform_int_distribution<int> letter(0, sizeof letters - 2);
    std::uniform_int_distribution<int> length(0, 31);
    std::uniform_int_distribution<int> slot(0, 3);
    std::vector<SoftwareEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name(static_cast<std::size_t>(length(random)), ' ');
        for (char& c : name) {
            c = letters[letter(random)];
        }
        // FileOf fills names up with blanks, so a name's own trailing blanks would be lost in a
        // load and the entry in memory would no longer match the loaded one. A name drawn as
        // blanks alone becomes empty.
        while (!name.empty() && name.back() == ' ') {
            name.pop_back();  // as the reader leaves a name
        }
        const std::string version(1, "12"[slot(random) % 2]);
        auto letterOf = [&] { return static_cast<char>('A' + slot(random)); };
        // Braces evaluate from left to right, so the four random draws go to the letters in a
        // fixed order. The two pointers are good only for this turn of the loop, in which Make
        // copies the texts.
        const Keys k{name.c_str(), version.c_str(), letterOf(), letterOf(), letterOf(), letterOf()};
        entries.push_back(Make(k, static_cast<int>(i)));
    }
    return entries;
}

class EntryOrder : public ::testing::Test {
protected:
    // sortOrder is a global that outlives the test, so it is put back for whichever test runs
    // next.
    void TearDown() override { sortOrder = 'A'; }
};

TEST_F(EntryOrder, IsTheSortFunctionsStableOrderForEveryOrder)
{
    for (const SetRow& row : setRows) {
        std::vector<SoftwareEntry> entries;
        for (std::size_t i = 0; i < row.entries.size(); ++i) {
            entries.push_back(Make(row.entries[i], static_cast<int>(i)));
        }
        // Addresses are taken only once the vector is full, since a push_back that reallocates
        // would leave earlier pointers dangling.
        std::vector<SoftwareEntry*> pointers;
        for (SoftwareEntry& e : entries) {
            pointers.push_back(&e);
        }
        for (char order : orders) {
            // This has to come before the sorts, as both the keys and the comparison depend on it.
            sortOrder = order;
            SCOPED_TRACE(std::string(row.what) + ", order " + order);
            EXPECT_EQ(SortedForView(pointers), ViewOrder(pointers));
        EXPECT_EQ(SortedForViewWithTwoParts(pointers), ViewOrder(pointers));
            EXPECT_EQ(SortedForViewWithTwoParts(pointers), ViewOrder(pointers));
        }
    }
}

TEST_F(EntryOrder, IsTheSortFunctionsStableOrderOnManyNearlyEqualEntries)
{
    std::vector<SoftwareEntry> entries = NearlyEqualEntries(3000);
    std::vector<SoftwareEntry*> pointers;
    for (SoftwareEntry& e : entries) {
        pointers.push_back(&e);
    }
    for (char order : orders) {
        sortOrder = order;
        SCOPED_TRACE(std::string("order ") + order);
        EXPECT_EQ(SortedForView(pointers), ViewOrder(pointers));
        EXPECT_EQ(SortedForViewWithTwoParts(pointers), ViewOrder(pointers));
    }
}

// Where two keys differ, they order the entries as the whole chain does.
TEST_F(EntryOrder, DifferentLeadingKeysAgreeWithTheChain)
{
    std::vector<SoftwareEntry> entries = NearlyEqualEntries(300);
    for (char order : orders) {
        sortOrder = order;
        int differing = 0;
        for (const SoftwareEntry& a : entries) {
            for (const SoftwareEntry& b : entries) {
                const std::uint64_t ka = LeadingSortKey(a);
                const std::uint64_t kb = LeadingSortKey(b);
                // Equal keys promise nothing about the order; such a pair is left to the rest of
                // the chain.
                if (ka == kb) {
                    continue;
                }
                ++differing;
                const int chain = CompareEntries(a, b);
                // Each pair is met both ways round. If the keys differed while the chain called
                // the entries equal, the check would pass with the larger key first but fail with
                // the smaller one first.
                ASSERT_EQ(ka < kb, chain < 0) << order << ": \"" << a.name << "\" / \"" << a.version
                                              << "\" vs \"" << b.name << "\" / \"" << b.version << '"';
            }
        }
        // Without this count, a key that is the same for every entry would pass, because every
        // pair would be skipped above. Order Z is let off: its keys may all be equal.
        if (order != 'Z') {
            EXPECT_GT(differing, 0) << order;  // the keys do tell entries apart
        }
    }
}

// The whole way through a load: a file of nearly equal entries comes into
// the view in the order the view's own sorted insertion would give it.
class LoadedOrder : public ::testing::TestWithParam<char> {
protected:
    // Declared first, so it is constructed before the other members and destroyed after them, and
    // their setup and cleanup run under its time limit too.
    testing_support::Watchdog watchdog{60s, "entry order"};
    catalog_testing::CatalogEnvironment environment;
    testing_support::ScratchHome home;
    void TearDown() override { sortOrder = 'A'; }
};

// Fills up with blanks but never cuts: "INSTALL" at width 62 gains 55 blanks, while a text already
// wider is returned whole.
std::string Padded(std::string text, std::size_t width)
{
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

std::string FileOf(const std::vector<SoftwareEntry>& entries)
{
    std::string file = "BRINEKEG\r\n%VERSION=1.10\r\n%NUMENTRYS=" + std::to_string(entries.size()) + "\r\n";
    for (const SoftwareEntry& e : entries) {
        // The name takes the first 31 columns and the version the next 15, so the six letters
        // start at offset 46 and the disk count "1" stands at offset 52. The letters follow the
        // file's order, which is not that of Keys. The chain starts from a std::string, so each
        // char is appended as a character, not added as a number.
        file += "%SOFTWARE\r\n" + Padded(Padded(e.name.c_str(), 31) + e.version.c_str(), 46) + e.diskType + e.piracyClass +
                e.softwareType + e.nativeOs + e.protection + e.obsolete + "1\r\n" + Padded("INSTALL", 62) +
                "\r\n" + e.comment.c_str() + "\r\n";
    }
    return file;
}

TEST_P(LoadedOrder, IsTheViewsOwnSortedInsertion)
{
    // Set before the load, which sorts the entries as it brings them in.
    sortOrder = GetParam();
    std::vector<SoftwareEntry> entries = NearlyEqualEntries(2000);
    home.write("PIRATE.DAT", FileOf(entries));
    ASSERT_TRUE(LoadCatalog(home.file("PIRATE.DAT").c_str()));
    // The expected order comes from the entries in memory, not the loaded ones. The two sides can
    // be compared because each comment, its entry's number in the file, is written out and read
    // back with it.
    std::vector<SoftwareEntry*> pointers;
    for (SoftwareEntry& e : entries) {
        pointers.push_back(&e);
    }
    std::vector<std::string> shown;
    for (CatalogRecord* record : catalog_testing::RecordsOf(detailsView)) {
        shown.push_back(record->entry->comment.c_str());
    }
    EXPECT_EQ(shown, ViewOrder(pointers));
}

// Each order is a test of its own with a new fixture, so one that fails doesn't keep the others
// from running.
INSTANTIATE_TEST_SUITE_P(Orders, LoadedOrder, ::testing::ValuesIn(orders));

}  // namespace
