#include "platform/base/zeroed_block.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fork_skip.h"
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
    {"LargeByItsWriters", 24 * 1024 * 1024 + 13, base::Filling::ByItsWriters},
};

class ZeroedBlock : public ::testing::TestWithParam<BlockCase> { };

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

// Parts made ready by their writers, at odd places and sizes up to the
// block's last byte, in a large block and a small one: the block stays
// zeroed, and the pages are resident afterwards where the block is mapped.
TEST(ZeroedBlockParts, AreMadeReadyAndStayZeroed)
{
    for (std::size_t size : {std::size_t{4000}, std::size_t{8 * 1024 * 1024 + 13}}) {
        auto* bytes = static_cast<unsigned char*>(base::allocateZeroedBlock(size, base::Filling::ByItsWriters));
        ASSERT_NE(bytes, nullptr);
        const std::size_t third = size / 3;
        base::makeReadyPart(bytes, bytes + 1, third);
        base::makeReadyPart(bytes, bytes + third + 1, size - third - 1);
        base::makeReadyPart(bytes, bytes + size - 1, 1);
        base::makeReadyPart(bytes, bytes, 0);
        if (size > 1024 * 1024) {  // looked at before any read could fault a page in
            const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
            auto* first = reinterpret_cast<unsigned char*>(reinterpret_cast<std::uintptr_t>(bytes) / page * page);
            const std::size_t pages = (bytes + size - first + page - 1) / page;
            std::vector<unsigned char> resident(pages);
            ASSERT_EQ(::mincore(first, pages * page, resident.data()), 0);
            EXPECT_EQ(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }),
                      static_cast<std::ptrdiff_t>(pages));
        }
        EXPECT_TRUE(std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; })) << size;
        base::freeZeroedBlock(bytes);
    }
}

// Freed at once, while the other thread is still making its pages ready,
// over and over: neither side may use what the other let go of (the
// sanitizer builds see that).
TEST(ZeroedBlockLifetime, ABlockFreedWhileItsPagesAreMadeReadyIsFreedWhole)
{
    for (int round = 0; round < 40; ++round) {
        auto* bytes =
            static_cast<unsigned char*>(base::allocateZeroedBlock(8 * 1024 * 1024, base::Filling::Gradually));
        ASSERT_NE(bytes, nullptr);
        bytes[round * 4096] = 1;
        base::freeZeroedBlock(bytes);
    }
}

// A forked child has a copy of the block but not the thread that makes it
// ready: freeing it there must not wait for that thread.
TEST(ZeroedBlockLifetime, AForkedChildFreesABlockWithoutWaitingForAThreadItDoesNotHave)
{
    SKIP_WHERE_A_FORK_CANNOT_BE_FOLLOWED();
    void* block = base::allocateZeroedBlock(64 * 1024 * 1024, base::Filling::Gradually);
    ASSERT_NE(block, nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        base::freeZeroedBlock(block);
        _exit(0);
    }
    // The parent keeps watch: a child stuck for half a minute is killed.
    int status = 0;
    pid_t ended = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not end by itself";
    base::freeZeroedBlock(block);
}

TEST(ZeroedBlockLimits, ASizeBeyondMemoryGivesNothing)
{
    EXPECT_EQ(base::allocateZeroedBlock(SIZE_MAX, base::Filling::Gradually), nullptr);
    EXPECT_EQ(base::allocateZeroedBlock(SIZE_MAX - 8, base::Filling::AtOnce), nullptr);
    base::freeZeroedBlock(nullptr);  // ignored
}

}  // namespace
namespace {

// What a writer gives back of a large block: exactly the whole pages inside
// the range, which read as zeros again; the bytes
// either side, on the range's partial pages, are kept. A small block keeps
// everything.
TEST(ZeroedBlockRelease, GivesBackTheWholePagesInsideTheRangeOnly)
{
    for (const std::size_t bytes : {std::size_t{4000}, std::size_t{12} * 1024 * 1024 + 100}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<unsigned char*>(base::allocateZeroedBlock(bytes, base::Filling::ByItsWriters));
        ASSERT_NE(block, nullptr);
        std::fill(block, block + bytes, 0x5A);
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t from = bytes / 3 + 17;  // within a page
        const std::size_t length = bytes / 3;
        base::releasePart(block, block + from, 0);  // no bytes: nothing
        base::releasePart(block, block + from, length);
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        const std::uintptr_t firstWhole = (at + from + page - 1) / page * page;
        const std::uintptr_t endWhole = (at + from + length) / page * page;
        std::size_t zeros = 0;
        bool othersKept = true;
        for (std::size_t i = 0; i < bytes; ++i) {
            const std::uintptr_t address = at + i;
            const bool released = bytes > 4000 && address >= firstWhole && address < endWhole;
            if (released) {
                zeros += block[i] == 0;
            } else if (block[i] != 0x5A) {
                othersKept = false;
            }
        }
        EXPECT_TRUE(othersKept);
        EXPECT_EQ(zeros, bytes > 4000 ? endWhole - firstWhole : 0);
        base::freeZeroedBlock(block);
    }
}

}  // namespace
