#include "catalog/entry_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What a carver puts for entry i: texts of every length up to past the limits.
std::string TextFor(std::size_t i, std::size_t field)
{
    return std::string((i + field) % 90, static_cast<char>('a' + field)) + std::to_string(i);
}

std::string Limited(const std::string& text, std::size_t size)
{
    return text.substr(0, size - 1);
}

void CarveInto(EntryCarver& carver, std::vector<SoftwareEntry*>& entries, std::size_t i)
{
    SoftwareEntry* e = carver.Begin();
    const std::string t[5] = {TextFor(i, 0), TextFor(i, 1), TextFor(i, 2), TextFor(i, 3), TextFor(i, 4)};
    carver.Put(e->name, t[0].data(), t[0].size());
    carver.Put(e->version, t[1].data(), t[1].size());
    carver.Put(e->installCommand, t[2].data(), t[2].size());
    carver.Put(e->runCommand, t[3].data(), t[3].size());
    carver.Put(e->comment, t[4].data(), t[4].size());
    carver.End();
    e->diskCount = static_cast<LONG>(i);
    entries[i] = e;
}

void ExpectTextsOf(const SoftwareEntry& e, std::size_t i)
{
    EXPECT_EQ(std::string(e.name), Limited(TextFor(i, 0), ENTRY_NAME_SIZE));
    EXPECT_EQ(std::string(e.version), Limited(TextFor(i, 1), ENTRY_VERSION_SIZE));
    EXPECT_EQ(std::string(e.installCommand), Limited(TextFor(i, 2), ENTRY_COMMAND_SIZE));
    EXPECT_EQ(std::string(e.runCommand), Limited(TextFor(i, 3), ENTRY_COMMAND_SIZE));
    EXPECT_EQ(std::string(e.comment), Limited(TextFor(i, 4), ENTRY_COMMENT_SIZE));
    EXPECT_EQ(e.diskCount, static_cast<LONG>(i));
    // Found in one walk, the five are the same texts.
    const auto inOrder = e.TextsInOrder();
    const auto views = e.TextViews();
    for (std::size_t f = 0; f < ENTRY_TEXT_FIELDS; ++f) {
        EXPECT_EQ(inOrder[f], e.TextOf(static_cast<EntryField>(f))) << f;
        EXPECT_EQ(views[f], std::string_view(e.TextOf(static_cast<EntryField>(f)))) << f;
    }
}

// Entries carved in two parts of one room, each part by a carver of its
// own, are whole entries with their texts cut at the fields' limits, and
// each is freed by itself in any order, among entries allocated alone, while
// the rest stay usable (the sanitizer build sees any use of freed memory and
// any block that is never freed).
TEST(EntryBlocks, CarvedEntriesKeepTheirTextsAndAreFreedOneAtATime)
{
    for (std::size_t n : {std::size_t{1}, std::size_t{7}, std::size_t{20000}}) {
        SCOPED_TRACE(n);
        std::vector<SoftwareEntry*> carved(n);
        EntryRoom room;
        const std::size_t half = n / 2;
        ASSERT_TRUE(room.Make({half, n - half}));
        {
            EntryCarver second(room, 1);
            EntryCarver first(room, 0);
            for (std::size_t i = half; i < n; ++i) {
                CarveInto(second, carved, i);
            }
            for (std::size_t i = 0; i < half; ++i) {
                CarveInto(first, carved, i);
            }
        }
        room.HandOver(n);
        auto* alone = new SoftwareEntry{};
        for (std::size_t i = 0; i < n; ++i) {
            ExpectTextsOf(*carved[i], i);
        }
        // Every other one first, then the rest from the end.
        for (std::size_t i = 0; i < n; i += 2) {
            delete carved[i];
        }
        delete alone;
        for (std::size_t i = n; i-- > 0;) {
            if (i % 2 == 1) {
                ExpectTextsOf(*carved[i], i);
                delete carved[i];
            }
        }
    }
}

// A load that fails part-way leaves its entries to the room, which frees
// them with itself.
TEST(EntryBlocks, ARoomNeverHandedOverGoesWithItsEntries)
{
    std::vector<SoftwareEntry*> carved(3);
    EntryRoom room;
    ASSERT_TRUE(room.Make({5000}));
    EntryCarver carver(room, 0);
    for (std::size_t i = 0; i < carved.size(); ++i) {
        CarveInto(carver, carved, i);
    }
}

TEST(EntryBlocks, NoEntriesAndTooManyAllocateNothing)
{
    EntryRoom none;
    EXPECT_TRUE(none.Make({0}));
    none.HandOver(0);
    EntryRoom tooMany;
    EXPECT_FALSE(tooMany.Make({SIZE_MAX / 2}));
    EXPECT_FALSE(tooMany.Make({SIZE_MAX / 1024, SIZE_MAX / 1024}));
}

// The entry whose texts were carved, once written to, has texts of its own;
// the texts it handed out before stay readable until its record is filled
// again, and the texts of its own stay where they are from then on.
TEST(EntryTexts, AWrittenEntryTakesItsOwnTextsAndKeepsItsOtherFields)
{
    std::vector<SoftwareEntry*> carved(1);
    EntryRoom room;
    ASSERT_TRUE(room.Make({1}));
    {
        EntryCarver carver(room, 0);
        CarveInto(carver, carved, 0);
    }
    room.HandOver(1);
    SoftwareEntry& e = *carved[0];
    const char* carvedName = e.name;
    const std::string name = carvedName;

    e.version = "a version far longer than fifteen";
    EXPECT_STREQ(e.version, "a version far l");
    EXPECT_EQ(std::string(e.name), name);
    EXPECT_EQ(std::string(e.comment), Limited(TextFor(0, 4), ENTRY_COMMENT_SIZE));
    EXPECT_EQ(std::string(carvedName), name);

    const char* ownName = e.name;
    e.name = std::string(40, 'N').c_str();
    EXPECT_EQ(std::string(e.name), std::string(31, 'N'));
    EXPECT_EQ(e.name.c_str(), ownName);
    std::strcpy(e.comment.Writable(), "typed\nover two lines");
    e.comment.Replace('\n', ' ');
    EXPECT_STREQ(e.comment, "typed over two lines");
    e.name = e.name;
    EXPECT_EQ(std::string(e.name), std::string(31, 'N'));
    delete carved[0];
}

// A carved text takes a replacement where it lies, without texts of its own.
TEST(EntryTexts, ACarvedTextIsChangedInPlace)
{
    std::vector<SoftwareEntry*> carved(1);
    EntryRoom room;
    ASSERT_TRUE(room.Make({1}));
    {
        EntryCarver carver(room, 0);
        SoftwareEntry* e = carver.Begin();
        carver.Put(e->name, "N", 1);
        carver.Put(e->version, "", 0);
        carver.Put(e->installCommand, "", 0);
        carver.Put(e->runCommand, "", 0);
        carver.Put(e->comment, "one\ntwo", 7);
        carver.End();
        carved[0] = e;
    }
    room.HandOver(1);
    const char* before = carved[0]->comment;
    carved[0]->comment.Replace('\n', ' ');
    EXPECT_EQ(carved[0]->comment.c_str(), before);
    EXPECT_STREQ(carved[0]->comment, "one two");
    EXPECT_EQ(carved[0]->textsKind, EntryTexts::Packed);
    delete carved[0];
}

TEST(EntryTexts, ANewEntryIsEmptyAndCopiesAreEntriesOfTheirOwn)
{
    std::unique_ptr<SoftwareEntry> e(new (std::nothrow) SoftwareEntry{});
    ASSERT_NE(e, nullptr);
    for (const char* text : {e->name.c_str(), e->version.c_str(), e->installCommand.c_str(),
                             e->runCommand.c_str(), e->comment.c_str()}) {
        EXPECT_STREQ(text, "");
    }
    EXPECT_EQ(e->diskType, 0);
    EXPECT_EQ(e->diskCount, 0);

    e->name = "Kraken";
    e->comment = "deep";
    e->diskType = 'B';
    SoftwareEntry copy = *e;
    e->name = "Squid";
    EXPECT_STREQ(copy.name, "Kraken");
    EXPECT_STREQ(copy.comment, "deep");
    EXPECT_EQ(copy.diskType, 'B');
    // Assigning a new entry's values empties the texts in their slots.
    const char* slot = copy.name;
    copy = SoftwareEntry{};
    EXPECT_STREQ(copy.name, "");
    EXPECT_EQ(copy.name.c_str(), slot);
    EXPECT_EQ(copy.diskType, 0);
    EXPECT_STREQ(e->name, "Squid");
}

}  // namespace
