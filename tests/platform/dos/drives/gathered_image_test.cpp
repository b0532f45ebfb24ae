// An image gathered in memory ends as the same bytes a copy of the old file
// would hold after the same writes, cuts and reads: each row is done both
// ways, to the gathered image and to a real copy of the old file. Two
// gathered images take the rows in turn, as two drives' would, and each
// takes over the room the other left: nothing of one row may show in the
// next.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos/drives/gathered_image.h"
#include "tests/support/scratch_home.h"

using dos::drives::GatheredImage;

namespace {

constexpr std::uint64_t OldBytes = 64 * 1024;

struct Step {
    enum Kind {
        Write,
        Resize,
        Read
    } kind;
    std::uint64_t at;    // Write, Read: where; Resize: the new size
    std::size_t length;  // Write, Read
    BYTE fill;           // Write
};

struct Row {
    const char* name;
    std::vector<Step> steps;
};

const Row kRows[] = {
    {"every byte written", {{Step::Write, 0, OldBytes, 0xEE}}},
    {"some ranges written, the rest the old file's",
     {{Step::Write, 512, 1024, 0xA1}, {Step::Write, 8192, 4096, 0xA2}, {Step::Write, 1536, 512, 0xA3}}},
    {"ranges written over each other", {{Step::Write, 1000, 3000, 0xB1}, {Step::Write, 2000, 5000, 0xB2}}},
    {"written past the end, zeros between", {{Step::Write, OldBytes + 4096, 1024, 0xC1}}},
    {"cut short, then grown by a write",
     {{Step::Resize, 16 * 1024, 0, 0}, {Step::Write, 32 * 1024, 512, 0xD1}}},
    {"grown with zeros", {{Step::Resize, 2 * OldBytes, 0, 0}, {Step::Write, 100, 10, 0xD2}}},
    {"a read of bytes no write decided, between writes",
     {{Step::Write, 0, 4096, 0xE1}, {Step::Read, 2048, 8192, 0}, {Step::Write, 6000, 100, 0xE2}}},
    {"a read past the end", {{Step::Read, OldBytes - 100, 400, 0}}},
};

std::string OldContents()
{
    std::string bytes(OldBytes, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

std::string ReadAll(int fd)
{
    std::string bytes;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n <= 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

}  // namespace

TEST(GatheredImage, EndsAsTheBytesACopyOfTheOldFileWouldHoldAfterTheSameSteps)
{
    testing_support::ScratchHome home;
    home.write("old.img", OldContents());
    GatheredImage images[2];
    std::size_t turn = 0;
    for (const Row& row : kRows) {
        GatheredImage& gathered = images[turn++ % 2];
        SCOPED_TRACE(row.name);
        home.write("copy.img", OldContents());
        const int old = ::open(home.file("old.img").c_str(), O_RDONLY | O_CLOEXEC);
        const int copy = ::open(home.file("copy.img").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(old, 0);
        ASSERT_GE(copy, 0);
        gathered.begin(OldBytes);
        for (const Step& step : row.steps) {
            switch (step.kind) {
            case Step::Write: {
                const std::vector<BYTE> data(step.length, step.fill);
                gathered.write(step.at, data.data(), data.size());
                ASSERT_EQ(::pwrite(copy, data.data(), data.size(), static_cast<off_t>(step.at)),
                          static_cast<ssize_t>(data.size()));
                break;
            }
            case Step::Resize:
                gathered.resize(step.at);
                ASSERT_EQ(::ftruncate(copy, static_cast<off_t>(step.at)), 0);
                break;
            case Step::Read: {
                std::vector<BYTE> fromGathered(step.length, 0x55), fromCopy(step.length, 0x55);
                const ssize_t n = gathered.read(old, step.at, fromGathered.data(), fromGathered.size());
                EXPECT_EQ(n, ::pread(copy, fromCopy.data(), fromCopy.size(), static_cast<off_t>(step.at)));
                EXPECT_EQ(fromGathered, fromCopy);
                break;
            }
            }
        }
        ASSERT_TRUE(gathered.fillFrom(old));
        const std::vector<BYTE>& bytes = gathered.bytes();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), ReadAll(copy));
        gathered.end();
        ::close(copy);
        ::close(old);
    }
}
