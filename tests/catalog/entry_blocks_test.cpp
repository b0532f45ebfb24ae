#include "catalog/entry_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

bool IsZero(const SoftwareEntry& e)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&e);
    for (std::size_t i = 0; i < sizeof e; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

// Entries carved together are whole entries of their own: zeroed, apart
// from each other, and each freed by itself in any order, among entries
// allocated alone, while the rest stay usable (the sanitizer build sees
// any use of freed memory and any block that is never freed).
TEST(EntryBlocks, CarvedEntriesAreFreedOneAtATimeAmongSingleOnes)
{
    for (std::size_t n : {std::size_t{1}, std::size_t{7}, std::size_t{20000}}) {
        SCOPED_TRACE(n);
        std::vector<SoftwareEntry*> carved(n);
        ASSERT_TRUE(NewEntries(carved.data(), n));
        auto* alone = new SoftwareEntry{};
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_TRUE(IsZero(*carved[i]));
            std::snprintf(carved[i]->name, sizeof carved[i]->name, "entry %zu", i);
        }
        // Every other one first, then the rest from the end.
        for (std::size_t i = 0; i < n; i += 2) {
            delete carved[i];
        }
        delete alone;
        for (std::size_t i = n; i-- > 0;) {
            if (i % 2 == 1) {
                char expected[ENTRY_NAME_SIZE];
                std::snprintf(expected, sizeof expected, "entry %zu", i);
                EXPECT_STREQ(carved[i]->name, expected);
                delete carved[i];
            }
        }
    }
}

TEST(EntryBlocks, NoEntriesAndTooManyAllocateNothing)
{
    EXPECT_TRUE(NewEntries(nullptr, 0));
    SoftwareEntry* one = nullptr;
    EXPECT_FALSE(NewEntries(&one, SIZE_MAX / 2));
    EXPECT_EQ(one, nullptr);
}

TEST(EntryBlocks, AnEntryAllocatedAloneWithoutThrowingIsFreedTheSameWay)
{
    std::unique_ptr<SoftwareEntry> e(new (std::nothrow) SoftwareEntry{});
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(IsZero(*e));
}

}  // namespace
