// The catalogue data model: the start-up filling, the default and the empty
// catalogue, and the names behind code letters, also for letters that lie
// outside their table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog_state.h"
#include "catalog/definition_tables.h"
#include "platform/pm/resources.h"
#include "resources/Brinekeg.h"
#include "resources/resource_module.h"

namespace {

// The tests share the global definitionTables, so the fixture rebuilds its fixed part before each
// of them. The order in SetUp matters: the filling takes its texts from the bound resources, so
// the binding comes first, and the overwriting has to come before the filling. The disk types,
// piracy classes and software types stay undefined until a test calls BuildDefaultCatalog itself.
class DefinitionTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PmBindExecutableResources(&BrinekegResources());
        // Whatever an earlier run left: the filling must not rely on zeroes.
        std::memset(&definitionTables, '#', sizeof definitionTables);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test reads tables
        // that are still full of '#'.
        ASSERT_TRUE(FillFixedDefinitionTables(NULLHANDLE));
    }
    // One test binds a module that lives on its own stack. Binding the complete one again here
    // keeps a later test from depending on how that one ended.
    void TearDown() override { PmBindExecutableResources(&BrinekegResources()); }
};

TEST_F(DefinitionTablesTest, StartUpFillsSlotZeroAndTheFixedTables)
{
    // SetUp left '#' in every byte, so a terminated text, a zero count or NO_DRIVE found here was
    // written by the filling.
    const DefinitionTables& t = definitionTables;
    EXPECT_STREQ(unknownText, "Unknown");
    EXPECT_STREQ(t.diskTypes[0].name, "Unknown");
    EXPECT_STREQ(t.piracyClasses[0], "Unknown");
    EXPECT_STREQ(t.softwareTypes[0], "Unknown");
    EXPECT_STREQ(t.osNames[0], "Unknown");
    EXPECT_STREQ(t.protectionNames[0], "Unknown");
    EXPECT_EQ(t.diskTypes[0].sourceDrive, NO_DRIVE);
    EXPECT_EQ(t.diskTypes[0].targetDrive, NO_DRIVE);
    EXPECT_EQ(t.diskTypeCount, 0);
    EXPECT_EQ(t.piracyClassCount, 0);
    EXPECT_EQ(t.softwareTypeCount, 0);

    // The vector takes in the whole array, so the comparison checks the number of slots as well as
    // the texts. A code letter's slot is its distance from 'A': 'C' gives slot 2, "Windows".
    const std::vector<std::string> os(std::begin(t.osNames), std::end(t.osNames));
    EXPECT_EQ(os, (std::vector<std::string>{"Unknown", "DOS", "Windows", "OS/2", "Other"}));
    EXPECT_STREQ(t.obsoleteNames[0], "Modern");
    EXPECT_STREQ(t.obsoleteNames[1], "Obsolete");
    // The spin button's array is the four slots themselves, in slot order.
    const char* expected[] = {"Unknown", "None", "Protected", "Cracked"};
    // The bound is inclusive because the count leaves out slot 0. It must not exceed 3, or the
    // loop would read past the four expected texts.
    for (int i = 0; i <= PROTECTION_NAME_COUNT; ++i) {
        // This compares addresses, while the next check compares the characters.
        EXPECT_EQ(t.protectionNameArray[i], t.protectionNames[i]) << i;
        EXPECT_STREQ(t.protectionNameArray[i], expected[i]) << i;
    }
}

TEST_F(DefinitionTablesTest, StartUpFailsWhenAStringIsMissing)
{
    // Each round leaves out a single string, so a FALSE result can be put down to that id alone.
    for (ULONG missing :
         {ULONG{STR_UNKNOWN}, ULONG{STR_OS_LAST}, ULONG{STR_OBSOLETE}, ULONG{STR_PROTECTION_LAST}}) {
        std::vector<StringResource> strings;
        for (const StringResource& s : BrinekegResources().strings) {
            if (s.id != missing) {
                strings.push_back(s);
            }
        }
        ResourceModule broken = BrinekegResources();
        broken.strings = strings;
        PmBindExecutableResources(&broken);
        EXPECT_FALSE(FillFixedDefinitionTables(NULLHANDLE)) << "without string " << missing;
        // The module was bound by address, so the complete one has to be back before broken and
        // its strings go out of scope at the end of the round.
        PmBindExecutableResources(&BrinekegResources());
    }
}

TEST_F(DefinitionTablesTest, DefaultCatalogue)
{
    // The stale values set from here on differ from what the build must leave, so a field it
    // forgot to reset would show.
    entryCount = 7;
    catalogDirty = 0;
    for (DiskType& slot : definitionTables.diskTypes) {
        slot.blankStock = 42;
        slot.sourceDrive = slot.targetDrive = 'A';
    }
    ASSERT_TRUE(BuildDefaultCatalog(NULLHANDLE));

    const DefinitionTables& t = definitionTables;
    EXPECT_EQ(entryCount, 0);
    EXPECT_EQ(catalogDirty, 1u);
    // The counts leave out slot 0. Five disk types therefore take the letters 'B' to 'F', eight
    // piracy classes 'B' to 'I' and 17 software types 'B' to 'R'.
    EXPECT_EQ(t.diskTypeCount, 5);
    EXPECT_EQ(t.piracyClassCount, 8);
    EXPECT_EQ(t.softwareTypeCount, 17);
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(t.diskTypes[i].sourceDrive, NO_DRIVE) << i;
        EXPECT_EQ(t.diskTypes[i].targetDrive, NO_DRIVE) << i;
    }
    // Blank stock is checked in every slot, also above the count of 5, whereas the drives are
    // checked only in slots 0 to 5.
    for (const DiskType& slot : t.diskTypes) {
        EXPECT_EQ(slot.blankStock, 0);
    }
    EXPECT_STREQ(DiskTypeName('B'), "3\xAB"
                                    "\" DD");
    EXPECT_STREQ(DiskTypeName('E'), "5\xAC"
                                    "\" HD");
    EXPECT_STREQ(DiskTypeName('F'), "CD-ROM");
    EXPECT_STREQ(PiracyClassName('B'), "Admiral");
    EXPECT_STREQ(PiracyClassName('I'), "Landlover");
    EXPECT_STREQ(SoftwareTypeName('B'), "Action Game");
    EXPECT_STREQ(SoftwareTypeName('J'), "Engineering/Scientific");
    EXPECT_STREQ(SoftwareTypeName('R'), "Word Processor");
    EXPECT_STREQ(SoftwareTypeName('A'), "Unknown");
}

TEST_F(DefinitionTablesTest, EmptyCatalogueHoldsOnlyUnknown)
{
    // Starting from a full catalogue makes the counts fall from 5, 8 and 17 to 0, instead of
    // finding the zeroes of the start-up filling.
    ASSERT_TRUE(BuildDefaultCatalog(NULLHANDLE));
    entryCount = 3;
    definitionTables.diskTypes[0].sourceDrive = 'B';
    definitionTables.diskTypes[0].targetDrive = 'A';
    BuildEmptyCatalog();

    const DefinitionTables& t = definitionTables;
    EXPECT_EQ(t.diskTypeCount, 0);
    EXPECT_EQ(t.piracyClassCount, 0);
    EXPECT_EQ(t.softwareTypeCount, 0);
    EXPECT_EQ(entryCount, 0);
    EXPECT_EQ(t.diskTypes[0].sourceDrive, NO_DRIVE);
    EXPECT_EQ(t.diskTypes[0].targetDrive, NO_DRIVE);
    EXPECT_STREQ(DiskTypeName('A'), "Unknown");
    EXPECT_STREQ(PiracyClassName('A'), "Unknown");
    EXPECT_STREQ(SoftwareTypeName('A'), "Unknown");
}

using NameOf = PCSZ (*)(char);

// One lookup to try; table is only the label printed when it fails.
struct CodeCase {
    const char* table;
    NameOf name;
    char code;
    const char* expected;  // nullptr: unknownText
};

TEST_F(DefinitionTablesTest, NamesOfCodeLetters)
{
    ASSERT_TRUE(BuildDefaultCatalog(NULLHANDLE));
    // The default catalogue ends at slot 17, so these texts mark slots that only the table's real
    // size lets a letter reach: '[' is 91 - 65 = 26 and 'a' is 97 - 65 = 32.
    std::strcpy(definitionTables.softwareTypes[26], "Slot 26");
    std::strcpy(definitionTables.softwareTypes[32], "Slot 32");
    std::strcpy(definitionTables.diskTypes[16].name, "Last disk");
    std::strcpy(definitionTables.piracyClasses[16], "Last class");
    // 'M' leads to slot 12, above the count of 8. Clearing it here fixes the expected text,
    // whatever the slot held before.
    definitionTables.piracyClasses[12][0] = '\0';

    const CodeCase cases[] = {
        {"os", OsName, 'A', "Unknown"},
        {"os", OsName, 'C', "Windows"},
        {"os", OsName, 'E', "Other"},
        {"os past its last slot", OsName, 'F', nullptr},
        {"obsolete", ObsoleteName, 'A', "Modern"},
        {"obsolete", ObsoleteName, 'B', "Obsolete"},
        {"obsolete past its last slot", ObsoleteName, 'C', nullptr},
        {"protection", ProtectionName, 'D', "Cracked"},
        {"protection past its last slot", ProtectionName, 'E', nullptr},
        // Slots 26 and up of the software types are not upper-case letters.
        {"software type slot 26", SoftwareTypeName, '[', "Slot 26"},
        {"software type slot 32", SoftwareTypeName, 'a', "Slot 32"},
        {"software type past slot 32", SoftwareTypeName, 'b', nullptr},
        {"disk type slot 16", DiskTypeName, 'Q', "Last disk"},
        {"disk type past slot 16", DiskTypeName, 'R', nullptr},
        {"piracy class slot 16", PiracyClassName, 'Q', "Last class"},
        {"piracy class past slot 16", PiracyClassName, 'R', nullptr},
        // Above the count but inside the table: the slot's own (here empty) text.
        {"piracy class above the count", PiracyClassName, 'M', ""},
        // Below 'A': the no-drive character, NUL and a byte above 127.
        {"disk type '@'", DiskTypeName, '@', nullptr},
        {"software type NUL", SoftwareTypeName, '\0', nullptr},
        {"piracy class 0xC8", PiracyClassName, '\xC8', nullptr},
        {"obsolete 0xFF", ObsoleteName, '\xFF', nullptr},
    };
    for (const CodeCase& c : cases) {
        const PCSZ name = c.name(c.code);
        // A lookup has to give a usable string for any letter, so null is wrong even for the cases
        // whose expected member is nullptr.
        ASSERT_TRUE(name) << c.table;
        if (c.expected) {
            EXPECT_STREQ(name, c.expected) << c.table;
        } else {
            // Slot 0 reads "Unknown" too, so only the address shows that the lookup fell back to
            // unknownText.
            EXPECT_EQ(name, unknownText) << c.table;
        }
    }
}

// The view's columns point at the slots, so a renamed definition shows at
// once in every row: a name is the slot itself, not a copy.
TEST_F(DefinitionTablesTest, ANameIsTheSlotItself)
{
    ASSERT_TRUE(BuildDefaultCatalog(NULLHANDLE));
    EXPECT_EQ(SoftwareTypeName('['), definitionTables.softwareTypes[26]);
    EXPECT_EQ(DiskTypeName('C'), definitionTables.diskTypes[2].name);
    EXPECT_EQ(ProtectionName('B'), definitionTables.protectionNames[1]);
    // The rename comes after the build and nothing is rebuilt, so the new text can only be seen
    // through the slot.
    std::strcpy(definitionTables.piracyClasses[2], "Quartermaster");
    EXPECT_STREQ(PiracyClassName('C'), "Quartermaster");
}

}  // namespace
