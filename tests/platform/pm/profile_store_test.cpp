// The profile file format: exact bytes survive, damaged lines cost only
// their own key.
#include "platform/pm/profile_store.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pm::ProfileEntries;

// Feeds text to parseProfile and compares the resulting entries, with formatProfile either
// supplying the text or being checked itself. A line holds application, key, value in hex and a
// check, separated by tabs. Some tests go through both functions to show that nothing is lost,
// others use literal lines to pin the format down. No file is touched; entries are keyed by the
// pair of application and key.
TEST(ProfileStore, FormatThenParseKeepsEveryByte)
{
    std::string font(36, '\0');
    font.replace(0, 7, "20.Helv");
    font[20] = '\x7F';
    font[35] = '\xFF';
    // The names include a tab, a line end, a space and a percent sign, which would break up the
    // line if written as they are. The value with NULs needs its length given, since a plain
    // literal would stop at the first one.
    const ProfileEntries entries = {
        {{"Brinekeg", "Font"}, font},
        {{"Brinekeg", "Empty"}, std::string()},
        {{"Brinekeg", "Nuls"}, std::string("\0\0\xFF\0", 4)},
        {{"App with spaces", "key%with\tcontrols\n"}, "v"},
        {{"\xC8\x80", "cp437"}, "\x01"},
    };
    EXPECT_EQ(pm::parseProfile(pm::formatProfile(entries)), entries);
}

// Lines written by hand, as a user or another tool might leave them.
TEST(ProfileStore, ReadsHandWrittenLines)
{
    // The value 41 is the byte of "A", and %20 in a name stands for a space. Comments and blank
    // lines yield no entry.
    const std::string text = "# comment\n"
                             "\n"
                             "Brinekeg\tSort\t41\t875365E3\n"
                             "Brinekeg\tRcl.xLeft\t66000000\t"
                             "e6d9f813\r\n"                              // lower case and CR LF accepted
                             "Other%20App\tDescOn\t01000000\t414F7DC0";  // no final line end
    const ProfileEntries expected = {
        {{"Brinekeg", "Sort"}, "A"},
        {{"Brinekeg", "Rcl.xLeft"}, std::string("\x66\0\0\0", 4)},
        {{"Other App", "DescOn"}, std::string("\x01\0\0\0", 4)},
    };
    EXPECT_EQ(pm::parseProfile(text), expected);
}

TEST(ProfileStore, FormatIsOneCheckedLinePerKey)
{
    const std::string text = pm::formatProfile({{{"Brinekeg", "Sort"}, "A"}});
    // The line end in front of the name means that the formatted text has something before its
    // first entry.
    EXPECT_NE(text.find("\nBrinekeg\tSort\t41\t875365E3\n"), std::string::npos) << text;
}

struct DamagedLine {
    const char* name;
    const char* line;
};

TEST(ProfileStore, DamagedLinesAreSkippedAndOthersKept)
{
    // The checks of the last group are correct, so only the field is at fault.
    const DamagedLine cases[] = {
        {"value digit changed", "Brinekeg\tSort\t42\t875365E3"},
        {"check changed", "Brinekeg\tSort\t41\t875365E4"},
        {"cut in the check", "Brinekeg\tSort\t41\t8753"},
        {"cut in the value", "Brinekeg\tSort\t4"},
        {"no check", "Brinekeg\tSort\t41"},
        {"binary junk", "\xFF\xFE\x01\t\t\t"},
        {"just text", "arrgh"},
        {"odd hex digits", "Brinekeg\tSort\t4\t54AC4186"},
        {"not hex", "Brinekeg\tSort\tZZ\tA64D9B1A"},
        {"extra field", "Brinekeg\tSort\t41\tx\t864EE213"},
        {"empty name", "\tSort\t41\t1398C6C1"},
        {"bad escape", "Brine%G1\tSort\t41\t498DBC1B"},
        {"cut escape", "Brine%4\tSort\t41\t7B3AABDB"},
        {"unescaped space", "Brine keg\tSort\t41\t6A3783E9"},
    };
    const std::string good = "Brinekeg\tRcl.xLeft\t66000000\tE6D9F813\n";
    for (const DamagedLine& c : cases) {
        SCOPED_TRACE(c.name);
        // The damaged line stands between two copies of the same good line. Both copies fall on
        // one key, so a size of 1 means the damaged line added nothing.
        const ProfileEntries entries = pm::parseProfile(good + c.line + "\n" + good);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries.begin()->first.second, "Rcl.xLeft");
    }
}

TEST(ProfileStore, ValuesOverTheLimitAreSkipped)
{
    // The limits are inclusive: a value of exactly maxProfileValueBytes survives the round trip,
    // and one byte more leaves no entry at all. Names have a limit of their own, tested just above
    // it.
    const ProfileEntries longest = {{{"A", "K"}, std::string(pm::maxProfileValueBytes, '\0')}};
    EXPECT_EQ(pm::parseProfile(pm::formatProfile(longest)), longest);
    const ProfileEntries tooLong = {{{"A", "K"}, std::string(pm::maxProfileValueBytes + 1, '\0')}};
    EXPECT_TRUE(pm::parseProfile(pm::formatProfile(tooLong)).empty());
    const ProfileEntries longName = {{{std::string(pm::maxProfileNameBytes + 1, 'n'), "K"}, "v"}};
    EXPECT_TRUE(pm::parseProfile(pm::formatProfile(longName)).empty());
}

TEST(ProfileStore, LastOfRepeatedKeysWins)
{
    const std::string first = pm::formatProfile({{{"A", "K"}, "1"}});
    const std::string second = pm::formatProfile({{{"A", "K"}, "2"}});
    // Two complete profiles are joined, so the second one's opening text lies in the middle and
    // must not disturb the parse.
    const ProfileEntries entries = pm::parseProfile(first + second);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.begin()->second, "2");
}

}  // namespace
