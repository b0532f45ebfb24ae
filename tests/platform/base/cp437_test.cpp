// Code page 437 into UTF-8, held against the C library's own converter.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/base/cp437.h"

namespace {

// Checks the conversion from code page 437 to UTF-8 and back. Every byte but NUL is converted
// alone and compared with what iconv makes of it, unless the C library has no such converter, in
// which case that test is skipped. Fixed rows cover longer texts without iconv. The way back must
// return each byte unchanged and refuse text that the code page cannot hold or that is malformed.
bool libraryHasCp437()
{
    // iconv_open takes the target encoding first and the source second.
    iconv_t cd = iconv_open("UTF-8", "CP437");
    // Failure is reported as -1 cast to iconv_t, not as a null pointer.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

// The C library's conversion of the same bytes, or "" when it fails.
std::string libraryUtf8(const std::string& cp437)
{
    iconv_t cd = iconv_open("UTF-8", "CP437");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string in = cp437;
    // A UTF-8 character takes at most four bytes, so the output cannot run out of room.
    std::string out(in.size() * 4, '\0');
    char* from = in.data();
    char* to = out.data();
    std::size_t fromLeft = in.size();
    std::size_t toLeft = out.size();
    // iconv moves both pointers on and counts both lengths down. Its result is a count of
    // irreversible conversions, so only -1 means failure.
    const std::size_t done = iconv(cd, &from, &fromLeft, &to, &toLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1))
        return {};
    // toLeft is the unused room. For the byte 0x82, 4 bytes are reserved and 2 are written, so the
    // string is cut to 4 - 2 = 2.
    out.resize(out.size() - toLeft);
    return out;
}

}  // namespace

TEST(Cp437ToUtf8, EveryByteAsTheCLibraryConvertsIt)
{
    // Decided once: a byte the library fails on is a mismatch, not a skip.
    if (!libraryHasCp437())
        GTEST_SKIP() << "the C library converts no CP437";
    for (int byte = 1; byte < 256; ++byte) {  // the C library's NUL is a terminator to some converters
        const std::string one(1, static_cast<char>(byte));
        const std::string expected = libraryUtf8(one);
        EXPECT_EQ(platform::cp437ToUtf8(one), expected) << "byte 0x" << std::hex << byte;
    }
}

TEST(Cp437ToUtf8, TextsOfTheCatalogue)
{
    struct Row {
        const char* name;
        std::string cp437;
        std::string utf8;
    };
    const Row rows[] = {
        {"plain ASCII stays as it is", "Sea Chart 2.1", "Sea Chart 2.1"},
        {"the inch marks of the default disk types", "3\xAB\" DD and 5\xAC\" HD",
         "3\xC2\xBD\" DD and 5\xC2\xBC\" HD"},
        {"an accented letter", "Caf\x82", "Caf\xC3\xA9"},
        {"a box-drawing character takes three bytes", "\xC5", "\xE2\x94\xBC"},
        {"tab and line ends survive", "a\tb\r\n", "a\tb\r\n"},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::cp437ToUtf8(row.cp437), row.utf8);
    }
}

TEST(Cp437, EveryByteComesBackFromItsUtf8AndWhatTheCodePageHasNotIsRefused)
{
    for (int byte = 1; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        // utf8ToCp437 gives an optional, so a refusal fails here as well as a wrong byte. The
        // round trip works only while no two bytes share a character.
        EXPECT_EQ(platform::utf8ToCp437(platform::cp437ToUtf8(one)), one) << "byte 0x" << std::hex << byte;
    }
    struct Row {
        const char* name;
        const char* utf8;
    };
    const Row refused[] = {
        {"a letter the code page has not (e with a caron)", "\xC4\x9B"},
        {"a character beyond the plane", "\xF0\x9F\x8F\xB4"},
        {"a cut sequence", "\xC3"},
        {"a stray continuation byte", "\x80"},
    };
    // One character that cannot be converted refuses the whole text; no substitute is put in its
    // place.
    for (const Row& row : refused)
        EXPECT_EQ(platform::utf8ToCp437(row.utf8), std::nullopt) << row.name;
}
