// The resource loader: lookups by module and id, string loading limits and
// pointer handles.
#include "platform/pm/resources.h"

#include "platform/pm/styles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The picture entries below share these four bytes, so the bytes cannot tell one entry from
// another. The tests therefore compare the addresses of the entries and need no picture that can
// be decoded.
constexpr unsigned char fakePng[] = {0x89, 'P', 'N', 'G'};

// Ids 3 and 99 are left out because the tests use them as misses. "Brinekeg" must stay 8
// characters long: the buffer sizes in the cutting test and the length checked by the threads are
// counted from it.
constexpr StringResource testStrings[] = {
    {1, "Ahoy"},
    {2, ""},
    {90, "Brinekeg"},
};
constexpr MenuItemResource testMenuItems[] = {{10, "~Plank", MIS_TEXT, 0, {}}};
constexpr MenuResource testMenus[] = {{7, testMenuItems}};
// The accelerator table has the same id, 7, as the menu, so a lookup has to go by the kind of
// resource as well as by the number.
constexpr AccelResource testAccels[] = {{AF_CHAR | AF_ALT, 'x', 10}};
constexpr AccelTableResource testAccelTables[] = {{7, testAccels}};
constexpr DialogResource testDialogs[] = {{300, "Aboot", 0, 0, 0, 0, 100, 50, {}}};
// The entry ties dialog 300 to subtable 4111 and extended panel 4300. Table and subtable ids
// differ, so looking one up as the other must miss.
constexpr HelpTableEntry testHelpEntries[] = {{300, 4111, 4300}};
constexpr HelpTableResource testHelpTables[] = {{4100, testHelpEntries}};
constexpr HelpSubtableEntry testSubEntries[] = {{301, 4301}};
constexpr HelpSubtableResource testHelpSubtables[] = {{4111, testSubEntries}};
// Tests name these entries by index, so new ones belong at the end. Id 20 occurs twice with the
// icon first: a search that stopped at the first matching id would return the icon where the
// pointer is wanted.
constexpr ImageResource testImages[] = {
    {20, ImageKind::Icon, fakePng, sizeof fakePng},
    {20, ImageKind::Pointer, fakePng, sizeof fakePng, 3, 4},
    {21, ImageKind::Icon, fakePng, sizeof fakePng},
    {22, ImageKind::Bitmap, fakePng, sizeof fakePng},
};

constexpr ResourceModule testModule{testStrings,    testMenus,         testAccelTables, testDialogs,
                                    testHelpTables, testHelpSubtables, testImages};

// Id 1 is used again with another text, so a lookup that ignored the module handle would show up
// as "Ahoy" in place of "Avast".
constexpr StringResource otherStrings[] = {{1, "Avast"}};
constexpr ResourceModule otherModule{otherStrings, {}, {}, {}, {}, {}, {}};

class ResourcesTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so testModule is registered anew each
    // time. No test may rely on a particular handle value or on being the first to register.
    HMODULE module = PmRegisterResourceModule(&testModule);
};

TEST_F(ResourcesTest, RegisteredModulesAreKeptApart)
{
    const HMODULE other = PmRegisterResourceModule(&otherModule);
    ASSERT_NE(module, NULLHANDLE);
    ASSERT_NE(other, NULLHANDLE);
    EXPECT_NE(module, other);
    // The registry must give back the very address that was registered, not a copy, since the
    // lookups hand out pointers into these tables.
    EXPECT_EQ(pm::resourceModule(module), &testModule);
    EXPECT_EQ(pm::resourceModule(other), &otherModule);
    EXPECT_STREQ(pm::findString(other, 1)->text, "Avast");
    EXPECT_STREQ(pm::findString(module, 1)->text, "Ahoy");
    EXPECT_EQ(pm::resourceModule(0xDEAD), nullptr);
    EXPECT_EQ(PmRegisterResourceModule(nullptr), NULLHANDLE);
}

TEST_F(ResourcesTest, ExecutableModuleIsNullHandle)
{
    // The binding for NULLHANDLE is shared by the whole process. It is saved here and put back at
    // the end so that tests running later find what they expect.
    const ResourceModule* previous = pm::resourceModule(NULLHANDLE);
    PmBindExecutableResources(&otherModule);
    EXPECT_EQ(pm::resourceModule(NULLHANDLE), &otherModule);
    char buffer[16];
    // The result counts the characters without the NUL: "Avast" gives 5.
    EXPECT_EQ(WinLoadString(0, NULLHANDLE, 1, sizeof buffer, buffer), 5);
    EXPECT_STREQ(buffer, "Avast");
    PmBindExecutableResources(nullptr);
    EXPECT_EQ(pm::findString(NULLHANDLE, 1), nullptr);
    PmBindExecutableResources(previous);
}

TEST_F(ResourcesTest, LookupsFindByIdAndMissOtherwise)
{
    ASSERT_NE(pm::findMenu(module, 7), nullptr);
    EXPECT_EQ(pm::findMenu(module, 7)->items[0].id, 10);
    EXPECT_EQ(pm::findMenu(module, 8), nullptr);
    ASSERT_NE(pm::findAccelTable(module, 7), nullptr);
    EXPECT_EQ(pm::findAccelTable(module, 7)->entries[0].command, 10);
    EXPECT_EQ(pm::findAccelTable(module, 2000), nullptr);
    ASSERT_NE(pm::findDialog(module, 300), nullptr);
    EXPECT_STREQ(pm::findDialog(module, 300)->title, "Aboot");
    EXPECT_EQ(pm::findDialog(module, 400), nullptr);
    ASSERT_NE(pm::findHelpTable(module, 4100), nullptr);
    EXPECT_EQ(pm::findHelpTable(module, 4100)->entries[0].extendedPanel, 4300);
    // 4111 exists, but only as a subtable, and 4100 further down only as a table. Both lookups
    // must miss although the numbers are in the module.
    EXPECT_EQ(pm::findHelpTable(module, 4111), nullptr);
    ASSERT_NE(pm::findHelpSubtable(module, 4111), nullptr);
    EXPECT_EQ(pm::findHelpSubtable(module, 4111)->entries[0].panel, 4301);
    EXPECT_EQ(pm::findHelpSubtable(module, 4100), nullptr);
    EXPECT_EQ(pm::findString(module, 3), nullptr);
    EXPECT_EQ(pm::findMenu(0xDEAD, 7), nullptr);
}

TEST_F(ResourcesTest, ImagesAreFoundByIdAndKind)
{
    EXPECT_EQ(pm::findImage(module, 20, ImageKind::Icon), &testImages[0]);
    EXPECT_EQ(pm::findImage(module, 20, ImageKind::Pointer), &testImages[1]);
    EXPECT_EQ(pm::findImage(module, 22, ImageKind::Bitmap), &testImages[3]);
    // The id is present with another kind, so id and kind have to match together.
    EXPECT_EQ(pm::findImage(module, 22, ImageKind::Icon), nullptr);
    EXPECT_EQ(pm::findImage(module, 23, ImageKind::Bitmap), nullptr);
}

struct LoadStringCase {
    const char* name;
    ULONG id;
    LONG bufferSize;
    // Characters stored, not counting the terminating NUL.
    LONG expectedLength;
    const char* expectedText;
};

TEST_F(ResourcesTest, LoadStringCutsAndTerminates)
{
    // The size includes the NUL. "Brinekeg" needs 8 + 1 = 9 bytes, so 9 just fits, 8 keeps 7
    // characters and 1 leaves only the NUL. A missing id gives the same result as an empty string:
    // length 0 and a terminated buffer.
    const LoadStringCase cases[] = {
        {"fits", 90, 32, 8, "Brinekeg"},    {"exact fit with NUL", 90, 9, 8, "Brinekeg"},
        {"one short", 90, 8, 7, "Brineke"}, {"room for the NUL only", 90, 1, 0, ""},
        {"empty string", 2, 16, 0, ""},     {"missing id", 99, 16, 0, ""},
    };
    for (const LoadStringCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The array is larger than the biggest size passed, 32, so there are bytes behind the
        // stated end in each case. The filler '#' occurs in none of the strings, which makes a
        // stray write visible.
        std::array<char, 40> buffer;
        buffer.fill('#');
        EXPECT_EQ(WinLoadString(0, module, c.id, c.bufferSize, buffer.data()), c.expectedLength);
        EXPECT_STREQ(buffer.data(), c.expectedText);
        // Nothing beyond the buffer size is touched.
        for (std::size_t i = static_cast<std::size_t>(c.bufferSize); i < buffer.size(); ++i) {
            ASSERT_EQ(buffer[i], '#') << "byte " << i;
        }
    }
}

TEST_F(ResourcesTest, LoadStringWithNoBufferTouchesNothing)
{
    // With a size of zero or less there is no room even for the NUL, so the first byte must keep
    // its filler, unlike the case with size 1.
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(WinLoadString(0, module, 90, 0, buffer), 0);
    EXPECT_EQ(WinLoadString(0, module, 90, -5, buffer), 0);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(WinLoadString(0, module, 90, 16, nullptr), 0);
}

TEST_F(ResourcesTest, PointerHandlesNameTheirPicture)
{
    const HPOINTER pointer = WinLoadPointer(HWND_DESKTOP, module, 20);
    const HPOINTER fromIcon = WinLoadPointer(HWND_DESKTOP, module, 21);
    ASSERT_NE(pointer, NULLHANDLE);
    ASSERT_NE(fromIcon, NULLHANDLE);
    EXPECT_NE(pointer, fromIcon);
    // The pointer resource wins over the icon of the same id.
    EXPECT_EQ(pm::pointerImage(pointer), &testImages[1]);
    EXPECT_EQ(pm::pointerImage(fromIcon), &testImages[2]);

    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, module, 22), NULLHANDLE) << "a bitmap is no pointer";
    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, module, 99), NULLHANDLE);

    EXPECT_TRUE(WinDestroyPointer(pointer));
    // Destroying ends the handle at once: its picture is gone and a second destroy is refused,
    // while the other handle goes on working.
    EXPECT_EQ(pm::pointerImage(pointer), nullptr);
    EXPECT_FALSE(WinDestroyPointer(pointer));
    EXPECT_EQ(pm::pointerImage(fromIcon), &testImages[2]);
    EXPECT_TRUE(WinDestroyPointer(fromIcon));
    EXPECT_FALSE(WinDestroyPointer(NULLHANDLE));
}

TEST_F(ResourcesTest, ReadingFromManyThreadsAgrees)
{
    std::vector<std::thread> threads;
    // One counter for each thread: no two threads write the same element, so plain ints need no
    // lock, and they are read only after the joins.
    std::array<int, 8> mismatches{};
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop goes on changing it. The counters are captured
        // by reference and outlive the threads, which are joined before the function returns.
        threads.emplace_back([this, t, &mismatches] {
            for (int i = 0; i < 2000; ++i) {
                char buffer[32];
                if (WinLoadString(0, module, 90, sizeof buffer, buffer) != 8 ||
                    std::strcmp(buffer, "Brinekeg") != 0) {
                    ++mismatches[t];
                }
                // Loading and destroying in each round makes the threads create and release
                // handles at the same time, 8 times 2000 rounds, while the strings are being read.
                const HPOINTER p = WinLoadPointer(0, module, 20);
                if (pm::pointerImage(p) != &testImages[1] || !WinDestroyPointer(p)) {
                    ++mismatches[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int count : mismatches) {
        EXPECT_EQ(count, 0);
    }
}

}  // namespace
