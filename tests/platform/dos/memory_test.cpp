// Memory blocks: committed and zero-filled, and only what was allocated can
// be freed.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dos/dos.h"

// The count of live blocks is taken before the allocation and compared as a difference, so blocks
// held elsewhere in the process do not disturb the result. One block goes through its whole life,
// then requests that must be refused are tried.
TEST(Memory, ABlockIsZeroFilledWritableAndFreedOnce)
{
    const ULONG before = dos::LiveMemoryBlocks();
    PVOID block = nullptr;
    ASSERT_EQ(DosAllocMem(&block, 1474560, PAG_COMMIT | PAG_READ | PAG_WRITE), NO_ERROR);
    auto* bytes = static_cast<BYTE*>(block);
    EXPECT_TRUE(std::all_of(bytes, bytes + 1474560, [](BYTE b) { return b == 0; }));
    // Index 1474559 is the last of the 1474560 bytes, so the block is writable to its very end.
    bytes[1474559] = 0x5A;
    EXPECT_EQ(dos::LiveMemoryBlocks(), before + 1);
    EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    EXPECT_EQ(DosFreeMem(block), ERROR_INVALID_ADDRESS);
    EXPECT_EQ(dos::LiveMemoryBlocks(), before);
}

TEST(Memory, RequestsThatCannotBeMetAreRefused)
{
    PVOID block = nullptr;
    EXPECT_EQ(DosAllocMem(&block, 0, PAG_COMMIT | PAG_READ | PAG_WRITE), ERROR_INVALID_PARAMETER);
    // PAG_COMMIT alone grants neither reading nor writing.
    EXPECT_EQ(DosAllocMem(&block, 16, PAG_COMMIT), ERROR_INVALID_PARAMETER);
    int local = 0;
    EXPECT_EQ(DosFreeMem(&local), ERROR_INVALID_ADDRESS);
}
