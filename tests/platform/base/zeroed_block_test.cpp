#include "platform/base/zeroed_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/row_name.h"

namespace {

struct BlockCase {
    const char* name;
    std::size_t bytes;
    base::Filling filling;
};

// Sizes either side of the one from which pages are made ready ahead.
const BlockCase blockCases[] = {
    {"SmallGradually", 4000, base::Filling::Gradually},
    {"SmallAtOnce", 4000, base::Filling::AtOnce},
    {"LargeGradually", 24 * 1024 * 1024 + 13, base::Filling::Gradually},
    {"LargeAtOnce", 24 * 1024 * 1024 + 13, base::Filling::AtOnce},
};

class ZeroedBlock : public ::testing::TestWithParam<BlockCase> {};

// The block is zeroed, every byte of it is the caller's, and what the
// caller writes stays as written while the pages are still being made ready
// on another thread.
TEST_P(ZeroedBlock, IsZeroedAndKeepsWhatIsWritten)
{
    const BlockCase& c = GetParam();
    auto* bytes = static_cast<unsigned char*>(base::allocateZeroedBlock(c.bytes, c.filling));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % alignof(std::max_align_t), 0u);
    EXPECT_TRUE(std::all_of(bytes, bytes + c.bytes, [](unsigned char b) { return b == 0; }));
    for (std::size_t i = 0; i < c.bytes; ++i) {
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    }
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < c.bytes; ++i) {
        wrong += bytes[i] != static_cast<unsigned char>(i * 7 + 1);
    }
    EXPECT_EQ(wrong, 0u);
    base::freeZeroedBlock(bytes);
}

INSTANTIATE_TEST_SUITE_P(Rows, ZeroedBlock, ::testing::ValuesIn(blockCases),
                         testing_support::RowNamedBy<&BlockCase::name>());

TEST(ZeroedBlockLimits, ASizeBeyondMemoryGivesNothing)
{
    EXPECT_EQ(base::allocateZeroedBlock(SIZE_MAX, base::Filling::Gradually), nullptr);
    EXPECT_EQ(base::allocateZeroedBlock(SIZE_MAX - 8, base::Filling::AtOnce), nullptr);
    base::freeZeroedBlock(nullptr);  // ignored
}

}  // namespace
