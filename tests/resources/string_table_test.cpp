// The string table: every string the program loads exists, is not empty and
// fits the buffer it is loaded with, and the texts that are easy to get
// wrong are exact to the byte.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/pm/resources.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"

namespace {

class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override { PmBindExecutableResources(&BrinekegResources()); }

    // The string as the program loads it with `bufferSize`; a string that is
    // cut by its buffer is reported as a failure by the caller's comparison.
    static std::string Load(ULONG id, LONG bufferSize)
    {
        std::string buffer(static_cast<std::size_t>(bufferSize), '\x7F');
        const LONG length = WinLoadString(NULLHANDLE, NULLHANDLE, id, bufferSize, buffer.data());
        return buffer.substr(0, static_cast<std::size_t>(length));
    }

    static std::string Stored(ULONG id)
    {
        const StringResource* s = pm::findString(NULLHANDLE, id);
        return s && s->text ? s->text : std::string();
    }
};

TEST_F(StringTableTest, IdsAreUnique)
{
    std::set<ULONG> seen;
    for (const StringResource& s : BrinekegResources().strings) {
        EXPECT_TRUE(seen.insert(s.id).second) << "string " << s.id << " appears twice";
    }
}

// Each run of strings with the buffer the program loads it into.
struct LoadedRun {
    const char* what;
    ULONG first, last;
    LONG buffer;
};

TEST_F(StringTableTest, EveryLoadedStringExistsAndFitsItsBuffer)
{
    const LoadedRun runs[] = {
        {"data-file keyword", STR_KEY_FIRST, STR_KEY_LAST, 16},
        {"unknownText", STR_UNKNOWN, STR_UNKNOWN, 15},
        {"default disk type", STR_DISKTYPE_FIRST, STR_DISKTYPE_LAST, 15},
        {"default piracy class", STR_PIRACYCLASS_FIRST, STR_PIRACYCLASS_LAST, 15},
        {"default software type", STR_SOFTWARETYPE_FIRST, STR_SOFTWARETYPE_LAST, 31},
        {"operating system", STR_OS_FIRST, STR_OS_LAST, 15},
        {"modern / obsolete", STR_MODERN, STR_OBSOLETE, 15},
        {"protection", STR_PROTECTION_FIRST, STR_PROTECTION_LAST, 15},
        {"appName", STR_APPNAME, STR_APPNAME, 32},
        {"fileVersion", STR_FILEVERSION, STR_FILEVERSION, 15},
        {"fileSignature", STR_FILESIGNATURE, STR_FILESIGNATURE, 32},
        {"dataFilePath", STR_DATAFILE, STR_DATAFILE, 260},
        {"message caption", STR_MESSAGE_CAPTION + 1, STR_MESSAGE_CAPTION + MESSAGE_COUNT, 40},
        {"message text", STR_MESSAGE_TEXT + 1, STR_MESSAGE_TEXT + MESSAGE_COUNT, 254},
    };
    for (const LoadedRun& run : runs) {
        for (ULONG id = run.first; id <= run.last; ++id) {
            const std::string stored = Stored(id);
            EXPECT_FALSE(stored.empty()) << run.what << " string " << id << " is missing or empty";
            EXPECT_EQ(Load(id, run.buffer), stored)
                << run.what << " string " << id << " does not fit a buffer of " << run.buffer;
        }
    }
}

TEST_F(StringTableTest, TextsThatAreEasyToGetWrong)
{
    const struct {
        ULONG id;
        const char* text;
    } cases[] = {
        // ½ and ¼ are single code page 437 bytes, the inch mark belongs to the name.
        {10, "3\xAB"
             "\" DD"},
        {13, "5\xAC"
             "\" HD"},
        // Misspelt in the catalogue as shipped, and kept so.
        {21, "Lieutennant"},
        {23, "Landlover"},
        {52, "Windows"},
        // Two spaces after a full stop or question mark.
        {STR_MESSAGE_TEXT + 8, "Can't put in to port.  Save error.  Abort exit?"},
        {STR_MESSAGE_TEXT + 13, "Maps and compass fell into water!  No help available!!"},
        // Quotes inside the text.
        {STR_MESSAGE_TEXT + 21, "Read error!  Press \"Read\" to try again."},
        {STR_MESSAGE_TEXT + 22, "Write error!  Press \"Write\" to try again."},
        {STR_MESSAGE_TEXT + 27, "Format failed!  Insert a different target disk and press \"Write\"."},
        // The caption without an exclamation mark, and the doubled ones.
        {STR_MESSAGE_CAPTION + 29, "ARRGH"},
        {STR_MESSAGE_CAPTION + 17, "ARRGH!!"},
        {STR_MESSAGE_CAPTION + 25, "Yo Ho Ho!"},
        {STR_MESSAGE_CAPTION + 19, "Yo ho ho!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Stored(c.id), c.text) << "string " << c.id;
    }
    EXPECT_EQ(std::strlen(Stored(10).c_str()), 6u) << "3, 0xAB, inch mark, space, D, D";
}

// The copy progress dialog writes a drive letter at position length - 2 of
// messages 19 and 20: the second of two spaces right before the final colon.
TEST_F(StringTableTest, DriveLetterMessagesEndWithTwoSpacesAndAColon)
{
    for (ULONG n : {19u, 20u}) {
        const std::string text = Stored(STR_MESSAGE_TEXT + n);
        ASSERT_GE(text.size(), 4u);
        EXPECT_EQ(text.substr(text.size() - 4), "e  :") << "message " << n;
    }
}

}  // namespace
