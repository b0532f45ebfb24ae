// The remap table's steps as an editor takes them: deletes and detaches while
// it is open, then the ranks of a sorted commit and the translation through them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/remap_table.h"

namespace {
std::string lettersOf(const RemapTable& t)
{
    return std::string(t.letters, t.inUse);
}

enum class Step {
    Delete,
    Detach
};

struct Edit {
    Step step;
    char letter;  // the item's letter when the step is taken
};

struct RemapCase {
    const char* name;
    USHORT count;
    std::vector<Edit> edits;
    std::string expected;
};

// The letters first to last, as one string.
std::string run(char first, char last)
{
    std::string s;
    for (char c = first; c <= last; ++c)
        s += c;
    return s;
}

const RemapCase kRemapCases[] = {
    {"NothingMoves", 3, {}, "ABCD"},
    {"DeletingTwoClassesOneAfterTheOther", 3, {{Step::Delete, 'C'}, {Step::Delete, 'B'}}, "AAAB"},
    {"DeletingTheLastMovesNothingElse", 3, {{Step::Delete, 'D'}}, "ABCA"},
    {"DetachKeepsTheOthersInPlace", 3, {{Step::Detach, 'C'}}, "ABAD"},
    {"DeletingAfterADetachWorksOnTheCurrentLetter", 3, {{Step::Detach, 'B'}, {Step::Delete, 'B'}}, "AABC"},
    {"DeletingEveryDefinition", 2, {{Step::Delete, 'B'}, {Step::Delete, 'B'}}, "AAA"},
    // 33 elements, up to 'a'; every letter behind the deleted 'B' one lower.
    {"SoftwareTypesPastZ", 32, {{Step::Delete, 'B'}}, "AA" + run('B', '`')},
};

class Remap : public ::testing::TestWithParam<RemapCase> { };
}  // namespace

TEST_P(Remap, GivesEachOldLetterItsLetterNow)
{
    const RemapCase& c = GetParam();
    RemapTable table = IdentityRemap(c.count);
    for (const Edit& e : c.edits) {
        if (e.step == Step::Delete)
            RemapDeleted(table, e.letter);
        else
            RemapDetached(table, e.letter);
    }
    EXPECT_EQ(lettersOf(table), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, Remap, ::testing::ValuesIn(kRemapCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
struct RankCase {
    const char* name;
    std::vector<const char*> names;  // in list order
    std::vector<USHORT> ranks;       // of each, in list order
};

const RankCase kRankCases[] = {
    {"WorkedExample", {"Word Processor", "Utility", "Database"}, {3, 2, 1}},
    {"AlreadySorted", {"Admiral", "Captain", "Rental"}, {1, 2, 3}},
    {"EqualNamesEndInReverseListOrder", {"game", "Board", "GAME", "Game"}, {4, 1, 3, 2}},
    // Capitals fold to small letters, so "_" (between them) sorts before both.
    {"CaseFoldsOnlyLetters", {"b", "A", "_"}, {3, 2, 1}},
    {"AByteAbove127SortsLast", {"\xAB DD", "Zip"}, {2, 1}},
    {"APrefixComesFirst", {"Games", "Game"}, {2, 1}},
    {"OneName", {"Only"}, {1}},
};

class Ranks : public ::testing::TestWithParam<RankCase> { };
}  // namespace

TEST_P(Ranks, AreThePlacesOfTheSortedList)
{
    const RankCase& c = GetParam();
    const auto count = static_cast<USHORT>(c.names.size());
    std::vector<const char*> names = {nullptr};
    names.insert(names.end(), c.names.begin(), c.names.end());
    std::vector<USHORT> rank(count + 1, 0);
    SortRanks(names.data(), count, rank.data());
    EXPECT_EQ(std::vector<USHORT>(rank.begin() + 1, rank.end()), c.ranks);
}

INSTANTIATE_TEST_SUITE_P(Lists, Ranks, ::testing::ValuesIn(kRankCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RemapThroughRanks, FollowsEachDefinitionToItsSlotAndLeavesUnknown)
{
    // Software types worked example: "Card Game" renamed "Word Processor",
    // "Database" added; ranks 3, 2, 1.
    RemapTable table = IdentityRemap(2);
    const USHORT rank[] = {0, 3, 2, 1};
    RemapThroughRanks(table, rank, 3);
    EXPECT_EQ(lettersOf(table), "ADC");

    // A deleted definition stays "Unknown" through the sort.
    RemapTable withDelete = IdentityRemap(3);
    RemapDeleted(withDelete, 'B');  // A A B C
    const USHORT reversed[] = {0, 2, 1};
    RemapThroughRanks(withDelete, reversed, 2);
    EXPECT_EQ(lettersOf(withDelete), "AACB");
}
