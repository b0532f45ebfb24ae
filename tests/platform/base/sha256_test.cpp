// SHA-256 against the standard's own examples and against sha256sum, on
// lengths either side of the block and padding boundaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "platform/base/sha256.h"

namespace {

// Checks the platform's SHA-256 in three ways: against fixed digests, against sha256sum run on the
// same bytes in a temporary file, and against itself with one message added in pieces of different
// sizes. Only the sha256sum comparison needs an outside tool, and it skips itself when a trial run
// gives no digest.
std::string hexOf(const std::string& text)
{
    return platform::sha256Hex(text.data(), text.size());
}

// sha256sum's digest of the bytes, or "" when it cannot be run.
std::string sha256sumOf(const std::string& bytes)
{
    // mkstemp writes the real name over the X's, so this must be a writable array.
    char path[] = "/tmp/sha256-test-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0)
        return {};
    ::close(fd);
    // The temporary stream is flushed and closed at the end of this statement, before sha256sum
    // opens the file.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::string digest;
    if (std::FILE* pipe = ::popen((std::string("sha256sum ") + path + " 2>/dev/null").c_str(), "r")) {
        char line[128] = {};
        if (std::fgets(line, sizeof line, pipe))
            digest.assign(line, std::min<std::size_t>(64, std::strlen(line)));
        ::pclose(pipe);
    }
    ::unlink(path);
    // sha256sum prints 64 hex digits before the file name; anything shorter, such as no output at
    // all, counts as not run.
    return digest.size() == 64 ? digest : std::string();
}

}  // namespace

TEST(Sha256, TheStandardsExamples)
{
    struct Row {
        const char* name;
        std::string message;
        const char* digest;
    };
    const Row rows[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"448 bits, two blocks of padding", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"a million a's", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(hexOf(row.message), row.digest);
    }
}

TEST(Sha256, AsSha256sumAtEveryBoundary)
{
    // One trial decides the skip, so that a missing tool does not show up below as a wrong digest.
    if (sha256sumOf("x").empty())
        GTEST_SKIP() << "no sha256sum";
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(18);
    // Padding adds at least 9 bytes, a marker and an 8-byte length, to fill 64-byte blocks. So 55
    // bytes still fit one block and 56 need a second; 119 and 120 are the same edge one block
    // later.
    for (std::size_t size : {1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u, 1474560u}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        EXPECT_EQ(hexOf(bytes), sha256sumOf(bytes));
    }
}

TEST(Sha256, PiecesOfAnySizeGiveTheDigestOfTheWhole)
{
    const std::string whole(1000, 'q');
    for (std::size_t piece : {1u, 7u, 63u, 64u, 65u, 999u}) {
        SCOPED_TRACE(piece);
        platform::Sha256 hash;
        // The last piece may be short: pieces of 7 end with 6 bytes at 994, and 999 leaves a
        // single byte.
        for (std::size_t at = 0; at < whole.size(); at += piece)
            hash.add(whole.data() + at, std::min(piece, whole.size() - at));
        const auto digest = hash.finish();
        platform::Sha256 once;
        once.add(whole.data(), whole.size());
        EXPECT_EQ(digest, once.finish());
    }
}
