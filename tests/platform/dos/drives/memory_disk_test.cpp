#include "platform/dos/drives/memory_disk.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dos/drives/standard_formats.h"

namespace {

using dos::drives::FormatNamed;
using dos::drives::MemoryDisk;
using dos::drives::ParameterBlockOf;

constexpr BYTE kFormatted = 0xF6;

std::size_t CapacityOf(const char* format)
{
    return static_cast<std::size_t>(FormatNamed(format)->kilobytes) * 1024;
}

bool AllFormatted(const MemoryDisk& disk)
{
    const auto& bytes = disk.bytes();
    return std::all_of(bytes.begin(), bytes.end(), [](BYTE b) { return b == kFormatted; });
}

// The medium is made when it is first used, and must then be what it would
// have been had it been made at once: the whole of the current format,
// freshly formatted where nothing was written.
TEST(MemoryDisk, IsTheWholeFormattedMediumOfItsLatestParametersWhenFirstUsed)
{
    const MemoryDisk fresh(ParameterBlockOf(*FormatNamed("1.44M")));
    EXPECT_EQ(fresh.bytes().size(), CapacityOf("1.44M"));
    EXPECT_TRUE(AllFormatted(fresh));

    MemoryDisk changedBeforeUse(ParameterBlockOf(*FormatNamed("720K")));
    changedBeforeUse.setParameters(ParameterBlockOf(*FormatNamed("2.88M")));
    EXPECT_EQ(changedBeforeUse.bytes().size(), CapacityOf("2.88M"));
    EXPECT_TRUE(AllFormatted(changedBeforeUse));

    MemoryDisk changedAfterUse(ParameterBlockOf(*FormatNamed("1.44M")));
    changedAfterUse.bytes()[0] = 0x55;
    changedAfterUse.setParameters(ParameterBlockOf(*FormatNamed("720K")));
    ASSERT_EQ(changedAfterUse.bytes().size(), CapacityOf("720K"));
    EXPECT_EQ(changedAfterUse.bytes()[0], 0x55) << "what was written stays";
}

}  // namespace
