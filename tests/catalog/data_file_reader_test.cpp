// LoadCatalog on the fixtures of every malformed-file case: the messages it
// shows, whether it succeeds, and what it leaves in the tables.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "catalog/catalog_state.h"
#include "catalog/data_file.h"
#include "catalog/data_file_problem.h"
#include "catalog/definition_tables.h"
#include "platform/pm/controls/container_state.h"
#include "platform/pm/pm.h"
#include "program_state/message_catalogue.h"
#include "program_state/shell_state.h"
#include "tests/catalog/catalog_environment.h"
#include "tests/support/damaged_data_files.h"
#include "tests/support/row_name.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using catalog_testing::CatalogEnvironment;
using catalog_testing::Fixture;
using catalog_testing::RunAnswering;

// The numbers of the messages that boxes showed, by their texts.
std::vector<ULONG> MessagesShown(const std::vector<pm::MessageBoxRecord>& boxes)
{
    std::vector<ULONG> shown;
    for (const pm::MessageBoxRecord& box : boxes) {
        ULONG number = 0;
        for (ULONG n = 1; n <= MESSAGE_COUNT; ++n) {
            if (box.text == MessageOf(n)->text && box.caption == MessageOf(n)->caption) {
                number = n;
            }
        }
        shown.push_back(number);
    }
    return shown;
}

class Reader : public ::testing::Test {
protected:
    testing_support::Watchdog watchdog{60s, "data file reader"};
    CatalogEnvironment environment;

    // Loads path, answering every box with answer.
    BOOL Load(const std::string& path, ULONG answer = MBID_OK)
    {
        BOOL result = FALSE;
        boxes = RunAnswering(answer, [&] { result = LoadCatalog(path.c_str()); });
        return result;
    }
    std::vector<pm::MessageBoxRecord> boxes;
};

struct FailingHeaderRow {
    PCSZ fixture;
    ULONG message;  // 2: damaged, 3: out of date
    PCSZ said;      // what standard error is told after the path, in the words of the box
};

const FailingHeaderRow failingHeaderRows[] = {
    {"empty.dat", 2, "damaged: line 0: no signature and VERSION line"},
    {"wrong_signature.dat", 2, "damaged: line 1: no signature and VERSION line"},
    {"signature_trailing_space.dat", 2, "damaged: line 1: no signature and VERSION line"},
    {"signature_only.dat", 2, "damaged: line 1: no signature and VERSION line"},
    {"second_line_not_version.dat", 2, "damaged: line 2: no signature and VERSION line"},
    {"version_2_00.dat", 3, "out of date: line 2: its VERSION is \"2.00\", and this program reads 1.x"},
    {"version_without_equals.dat", 3, "out of date: line 2: its VERSION is \"\", and this program reads 1.x"},
    {"version_one_character.dat", 3, "out of date: line 2: its VERSION is \"1\", and this program reads 1.x"},
};

class FailingHeader : public Reader, public ::testing::WithParamInterface<FailingHeaderRow> { };

TEST_P(FailingHeader, ShowsItsMessageAndFails)
{
    const FailingHeaderRow& row = GetParam();
    EXPECT_FALSE(Load(Fixture(row.fixture)));
    EXPECT_EQ(MessagesShown(boxes), std::vector<ULONG>{row.message});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, MB_ICONEXCLAMATION);
    EXPECT_EQ(definitionTables.diskTypeCount, 0);
    EXPECT_EQ(entryCount, 0);
    EXPECT_EQ(LastDataFileProblem().text, Fixture(row.fixture) + ": " + row.said);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FailingHeader, ::testing::ValuesIn(failingHeaderRows),
                         testing_support::RowNamedBy<&FailingHeaderRow::fixture>());

struct StoppedHeaderRow {
    PCSZ fixture;
    USHORT diskTypes, piracyClasses, softwareTypes;
};

// Files of definitions only: the file ends in its header (without NUMENTRYS,
// or inside a section), or after NUMENTRYS=0, or with nothing but blank lines
// after either. The definitions read stay, no entries are read, nothing is
// said, and nothing of the file is left unread.
const StoppedHeaderRow stoppedHeaderRows[] = {
    {"no_numentrys.dat", 2, 2, 2},
    {"header_ends_in_blank_lines.dat", 2, 2, 2},
    {"numentrys_zero_then_blank_lines.dat", 2, 2, 2},
    {"disktypes_cut_short.dat", 3, 1, 0},
    {"lower_case_signature_and_version.dat", 2, 2, 2},
    {"lf_line_ends.dat", 2, 2, 2},
};

class StoppedHeader : public Reader, public ::testing::WithParamInterface<StoppedHeaderRow> { };

TEST_P(StoppedHeader, KeepsWhatWasReadWithoutEntriesOrMessages)
{
    const StoppedHeaderRow& row = GetParam();
    EXPECT_TRUE(Load(Fixture(row.fixture)));
    EXPECT_TRUE(boxes.empty()) << boxes.size() << " boxes, the first: " << boxes[0].text;
    EXPECT_EQ(definitionTables.diskTypeCount, row.diskTypes);
    EXPECT_EQ(definitionTables.piracyClassCount, row.piracyClasses);
    EXPECT_EQ(definitionTables.softwareTypeCount, row.softwareTypes);
    EXPECT_EQ(entryCount, 0);
    EXPECT_EQ(catalogDirty, 0u);
    // What was read stays in its slots.
    EXPECT_STREQ(definitionTables.diskTypes[1].name, row.diskTypes == 3 ? "Floppy" : "3\xAB\" DD");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, StoppedHeader, ::testing::ValuesIn(stoppedHeaderRows),
                         testing_support::RowNamedBy<&StoppedHeaderRow::fixture>());

class LossyFile : public Reader,
                  public ::testing::WithParamInterface<testing_support::DamagedDataFileRow> { };

// A file holding more than the load keeps is damaged, with the line and the
// reason for standard error: loaded in part, the next save would write the
// rest away. LoadCatalog says nothing; start-up shows message 2 and ends.
TEST_P(LossyFile, IsADamagedFileAndLeavesNothingLoaded)
{
    const std::string path = Fixture(GetParam().fixture);
    EXPECT_FALSE(Load(path));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(entryCount, 0);
    EXPECT_TRUE(catalog_testing::RecordsOf(detailsView).empty());
    EXPECT_EQ(LastDataFileProblem().trouble, DataFileTrouble::Damaged);
    EXPECT_EQ(LastDataFileProblem().text, path + ": damaged: " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LossyFile, ::testing::ValuesIn(testing_support::damagedDataFileRows),
                         testing_support::RowNamedBy<&testing_support::DamagedDataFileRow::fixture>());

// Blank lines after the last entry are nothing a save would lose.
TEST_F(Reader, BlankLinesAfterTheLastEntryAreNoDamage)
{
    ASSERT_TRUE(Load(Fixture("entries_then_blank_lines.dat")));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(entryCount, 2);
    EXPECT_EQ(catalog_testing::NamesOf(detailsView), (std::vector<std::string>{"Kraken", "Sea Chart"}));
    EXPECT_EQ(LastDataFileProblem().trouble, DataFileTrouble::None);
}

const PCSZ damagedEntryFixtures[] = {
    "entry_missing.dat",   "entry_without_software_line.dat", "entry_line_b_51.dat",
    "entry_line_c_30.dat", "entry_without_comment_line.dat",
};

class DamagedEntry : public Reader, public ::testing::WithParamInterface<PCSZ> { };

// The caller shows message 2; LoadCatalog itself says nothing.
TEST_P(DamagedEntry, FailsTheLoadWithoutAMessage)
{
    EXPECT_FALSE(Load(Fixture(GetParam())));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(entryCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DamagedEntry, ::testing::ValuesIn(damagedEntryFixtures),
                         [](const auto& info) { return testing_support::rowName(info.param); });

TEST_F(Reader, DefinitionLinesGiveNamesDrivesAndStock)
{
    ASSERT_TRUE(Load(Fixture("no_numentrys.dat")));
    const DefinitionTables& t = definitionTables;
    EXPECT_STREQ(t.diskTypes[1].name, "3\xAB\" DD");
    EXPECT_EQ(t.diskTypes[1].sourceDrive, 'A');
    EXPECT_EQ(t.diskTypes[1].targetDrive, 'B');
    EXPECT_STREQ(t.diskTypes[2].name, "5\xAC\" HD");
    EXPECT_EQ(t.diskTypes[2].sourceDrive, '@');
    EXPECT_EQ(t.diskTypes[0].sourceDrive, '@');
    EXPECT_EQ(t.diskTypes[1].blankStock, 10);
    EXPECT_EQ(t.diskTypes[2].blankStock, 20);
    EXPECT_STREQ(t.piracyClasses[2], "Captain");
    EXPECT_STREQ(t.softwareTypes[1], "Action Game");
}

TEST_F(Reader, ADiskTypeSectionCutShortLeavesItsLaterSlotsUnfilled)
{
    ASSERT_TRUE(Load(Fixture("disktypes_cut_short.dat")));
    const DefinitionTables& t = definitionTables;
    EXPECT_EQ(t.diskTypes[1].sourceDrive, 'A');
    EXPECT_EQ(t.diskTypes[1].targetDrive, 'B');
    EXPECT_STREQ(t.diskTypes[2].name, "");
    EXPECT_EQ(t.diskTypes[2].sourceDrive, '\0');
}

TEST_F(Reader, BlanksTakeOneNumberPerDiskTypeAndAnySingleSeparator)
{
    const struct {
        PCSZ fixture;
        LONG stock[3];
    } rows[] = {
        {"blanks_one_value.dat", {3, 0, 0}},
        {"blanks_semicolons.dat", {1, 2, 3}},
        {"blanks_trailing_separators.dat", {1, 2, 3}},
    };
    for (const auto& row : rows) {
        CatalogEnvironment::Reset();
        for (DiskType& slot : definitionTables.diskTypes) {
            slot.blankStock = 77;  // values the list does not give become 0
        }
        ASSERT_TRUE(Load(Fixture(row.fixture))) << row.fixture;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(definitionTables.diskTypes[i + 1].blankStock, row.stock[i])
                << row.fixture << " slot " << i + 1;
        }
    }
}

// Blanks after a count are nothing a save loses: the file loads.
TEST_F(Reader, CountsFollowedByBlanksLoad)
{
    ASSERT_TRUE(Load(Fixture("counts_then_blanks.dat")));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(definitionTables.diskTypeCount, 1);
    EXPECT_STREQ(definitionTables.diskTypes[1].name, "A");
    EXPECT_EQ(definitionTables.diskTypes[1].blankStock, 7);
    EXPECT_EQ(entryCount, 0);
}

// Header lines that hold nothing a save would lose: a drive column below
// '@' (or one the line does not reach) is no drive, white space may follow
// the drives as it may a count, and stocks of 0 beyond the last disk type are
// what the save's absent ones mean.
struct LosslessHeaderRow {
    PCSZ what;
    std::string header;   // the lines after the signature and VERSION
    char source, target;  // of disk type 1
    LONG stock;           // of disk type 1
};

const LosslessHeaderRow losslessHeaderRows[] = {
    {"a hyphen and an exclamation mark as drives", "%DISKTYPES=1\r\nDouble Density -!\r\n", '@', '@', 0},
    {"a tab and a zero as drives", "%DISKTYPES=1\r\nDouble Density \t0\r\n", '@', '@', 0},
    {"a zero as source, a letter as target", "%DISKTYPES=1\r\nDouble Density 0B\r\n", '@', 'B', 0},
    {"a letter as source, no target column", "%DISKTYPES=1\r\nDouble Density A\r\n", 'A', '@', 0},
    {"blanks and tabs after the drives", "%DISKTYPES=1\r\nDouble Density AB \t \r\n", 'A', 'B', 0},
    {"zeros beyond the last disk type", "%DISKTYPES=1\r\nDouble Density AB\r\n%BLANKS=3,0,00, 0\r\n", 'A',
     'B', 3},
    {"a zero stock without disk types", "%BLANKS=0\r\n%DISKTYPES=1\r\nDouble Density AB\r\n", 'A', 'B', 0},
};

TEST_F(Reader, HeaderLinesThatLoseNothingLoad)
{
    testing_support::ScratchHome home;
    for (const LosslessHeaderRow& row : losslessHeaderRows) {
        CatalogEnvironment::Reset();
        home.write("PIRATE.DAT", "BRINEKEG\r\n%VERSION=1.10\r\n" + row.header + "%NUMENTRYS=0\r\n");
        EXPECT_TRUE(Load(home.file("PIRATE.DAT"))) << row.what << ": " << LastDataFileProblem().text;
        EXPECT_EQ(LastDataFileProblem().trouble, DataFileTrouble::None) << row.what;
        ASSERT_EQ(definitionTables.diskTypeCount, 1) << row.what;
        const DiskType& slot = definitionTables.diskTypes[1];
        EXPECT_STREQ(slot.name, "Double Density") << row.what;
        EXPECT_EQ(slot.sourceDrive, row.source) << row.what;
        EXPECT_EQ(slot.targetDrive, row.target) << row.what;
        EXPECT_EQ(slot.blankStock, row.stock) << row.what;
    }
}

// A name of 17 characters gives its first 15 as the name and its last two,
// digits below '@', as no drives.
TEST_F(Reader, ADiskTypeNameOfSeventeenCharactersEndsInNoDrives)
{
    ASSERT_TRUE(Load(Fixture("disktype_name_17_characters.dat"))) << LastDataFileProblem().text;
    EXPECT_STREQ(definitionTables.diskTypes[1].name, "Quad Density 5.");
    EXPECT_EQ(definitionTables.diskTypes[1].sourceDrive, '@');
    EXPECT_EQ(definitionTables.diskTypes[1].targetDrive, '@');
}

TEST_F(Reader, AMissingFileAsksForTheDefaultAndYesBuildsIt)
{
    testing_support::ScratchHome home;
    EXPECT_TRUE(Load(home.file("PIRATE.DAT"), MBID_YES));
    EXPECT_EQ(MessagesShown(boxes), std::vector<ULONG>{1});
    EXPECT_EQ(boxes[0].style, MB_YESNO | MB_ICONEXCLAMATION);
    EXPECT_EQ(definitionTables.diskTypeCount, 5);
    EXPECT_EQ(definitionTables.piracyClassCount, 8);
    EXPECT_EQ(definitionTables.softwareTypeCount, 17);
    EXPECT_EQ(catalogDirty, 1u);
}

TEST_F(Reader, AMissingFileAnsweredNoGivesTheEmptyCatalogue)
{
    testing_support::ScratchHome home;
    EXPECT_TRUE(Load(home.file("PIRATE.DAT"), MBID_NO));
    EXPECT_EQ(MessagesShown(boxes), std::vector<ULONG>{1});
    EXPECT_EQ(definitionTables.diskTypeCount, 0);
    EXPECT_EQ(definitionTables.piracyClassCount, 0);
    EXPECT_EQ(definitionTables.softwareTypeCount, 0);
    EXPECT_EQ(definitionTables.diskTypes[0].sourceDrive, '@');
    EXPECT_EQ(catalogDirty, 0u);
}

// A directory, a device or a pipe cannot be opened as a data file; a pipe
// would not even answer the opening.
// Only a missing file is "not found". Anything else that is there but gives
// no lines fails the load without message 1, so start-up ends before a save
// could put a default catalogue in its place.
struct NotADataFileRow {
    PCSZ what;
    std::string (*make)(const testing_support::ScratchHome& home);
    PCSZ reason;  // in the problem's text
};

const NotADataFileRow notADataFileRows[] = {
    {"a folder", [](const testing_support::ScratchHome& home) { return home.path(); }, "Is a directory"},
    {"a device", [](const testing_support::ScratchHome&) { return std::string("/dev/zero"); },
     "no plain file"},
    {"a pipe",
     [](const testing_support::ScratchHome& home) {
         mkfifo(home.file("PIPE.DAT").c_str(), 0600);
         return home.file("PIPE.DAT");
     },
     "no plain file"},
};

TEST_F(Reader, OnlyAPlainFileIsADataFileAndAnythingElseIsUnreadable)
{
    testing_support::ScratchHome home;
    for (const NotADataFileRow& row : notADataFileRows) {
        CatalogEnvironment::Reset();
        const std::string path = row.make(home);
        EXPECT_FALSE(Load(path, MBID_YES)) << row.what;
        EXPECT_TRUE(boxes.empty()) << row.what;
        EXPECT_EQ(LastDataFileProblem().trouble, DataFileTrouble::Unreadable) << row.what;
        EXPECT_NE(LastDataFileProblem().text.find(path + ": cannot be read"), std::string::npos)
            << LastDataFileProblem().text;
        EXPECT_NE(LastDataFileProblem().text.find(row.reason), std::string::npos)
            << LastDataFileProblem().text;
        EXPECT_EQ(catalogDirty, 0u) << row.what;
    }
}

// A link whose file is not there is a missing file: message 1, and Yes takes
// the default catalogue.
TEST_F(Reader, ADanglingLinkIsAMissingFile)
{
    testing_support::ScratchHome home;
    ASSERT_EQ(symlink("nowhere/REAL.DAT", home.file("PIRATE.DAT").c_str()), 0);
    EXPECT_TRUE(Load(home.file("PIRATE.DAT"), MBID_YES));
    EXPECT_EQ(MessagesShown(boxes), std::vector<ULONG>{1});
    EXPECT_EQ(catalogDirty, 1u);
    EXPECT_EQ(LastDataFileProblem().trouble, DataFileTrouble::None);
}

// A file that opens but cannot be read is not taken for an empty one: the
// load fails, so nothing is later saved over it.
TEST_F(Reader, AReadErrorFailsTheLoad)
{
    EXPECT_FALSE(Load("/proc/self/mem"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(LastDataFileProblem().trouble, DataFileTrouble::Unreadable);
    EXPECT_NE(LastDataFileProblem().text.find("Input/output error"), std::string::npos)
        << LastDataFileProblem().text;
}

// Numbers that do not fit their fields make the file damaged: taken as their
// low bits or cut to 32 bits, they would be written back as other numbers.
struct OutOfRangeRow {
    PCSZ what;
    std::string header;  // the lines after the signature and VERSION
    PCSZ damage;         // in the problem's text
};

const std::string oneEntry =
    "%SOFTWARE\r\n" + std::string("Kraken") + std::string(25, ' ') + "1.0" + std::string(12, ' ') + "BAABAA";
const std::string lineC = std::string(31, 'I') + "\r\n";

const OutOfRangeRow outOfRangeRows[] = {
    {"NUMENTRYS 65536, whose low bits are 0", "%NUMENTRYS=65536\r\n", "count does not fit in 16 bits"},
    {"NUMENTRYS 70000, whose low bits are 4464", "%NUMENTRYS=70000\r\n", "count does not fit in 16 bits"},
    {"a negative NUMENTRYS", "%NUMENTRYS=-1\r\n", "count does not fit in 16 bits"},
    {"DISKTYPES 65537, whose low bits are 1", "%DISKTYPES=65537\r\nFloppy\r\n%NUMENTRYS=0\r\n",
     "count does not fit in 16 bits"},
    {"CLASSES beyond 16 bits", "%CLASSES=4294967297\r\n%NUMENTRYS=0\r\n", "count does not fit in 16 bits"},
    {"SOFTWARETYPES beyond 16 bits", "%SOFTWARETYPES=65568\r\n%NUMENTRYS=0\r\n",
     "count does not fit in 16 bits"},
    {"a blank stock beyond 32 bits", "%DISKTYPES=1\r\nFloppy\r\n%BLANKS=4294967296\r\n%NUMENTRYS=0\r\n",
     "blank stock does not fit in 32 bits"},
    {"a number of disks beyond 32 bits", "%NUMENTRYS=1\r\n" + oneEntry + "2147483648\r\n" + lineC + "\r\n",
     "number of disks does not fit in 32 bits"},
    {"a blank stock one past the largest", "%DISKTYPES=1\r\nFloppy\r\n%BLANKS=2147483648\r\n%NUMENTRYS=0\r\n",
     "blank stock does not fit in 32 bits"},
    {"a blank stock one below the smallest",
     "%DISKTYPES=1\r\nFloppy\r\n%BLANKS=-2147483649\r\n%NUMENTRYS=0\r\n", "blank stock does not fit in 32 bits"},
    {"a number of disks one below the smallest",
     "%NUMENTRYS=1\r\n" + oneEntry + "-2147483649\r\n" + lineC + "\r\n", "number of disks does not fit in 32 bits"},
};

TEST_F(Reader, NumbersBeyondTheirFieldsMakeTheFileDamaged)
{
    testing_support::ScratchHome home;
    for (const OutOfRangeRow& row : outOfRangeRows) {
        CatalogEnvironment::Reset();
        home.write("PIRATE.DAT", "BRINEKEG\r\n%VERSION=1.10\r\n" + row.header);
        EXPECT_FALSE(Load(home.file("PIRATE.DAT"))) << row.what;
        EXPECT_TRUE(boxes.empty()) << row.what;  // start-up shows message 2
        EXPECT_EQ(entryCount, 0) << row.what;
        EXPECT_EQ(LastDataFileProblem().trouble, DataFileTrouble::Damaged) << row.what;
        EXPECT_NE(LastDataFileProblem().text.find(row.damage), std::string::npos)
            << row.what << ": " << LastDataFileProblem().text;
    }
}

// The largest numbers that fit are taken as they are.
TEST_F(Reader, TheLargestNumbersThatFitAreKept)
{
    testing_support::ScratchHome home;
    home.write("PIRATE.DAT", "BRINEKEG\r\n%VERSION=1.10\r\n%DISKTYPES=1\r\nFloppy\r\n%BLANKS=2147483647\r\n"
                             "%NUMENTRYS=1\r\n" +
                                 oneEntry + "-2147483648\r\n" + lineC + "\r\n");
    ASSERT_TRUE(Load(home.file("PIRATE.DAT")));
    EXPECT_EQ(definitionTables.diskTypes[1].blankStock, 2147483647);
    ASSERT_EQ(entryCount, 1);
    EXPECT_EQ(catalog_testing::RecordsOf(detailsView)[0]->entry->diskCount, INT32_MIN);
}

// A line longer than any the file can hold ends the load at once, as a
// damaged file, even in a file of a gigabyte without a line end.
TEST_F(Reader, AnOverlongLineIsDamageFoundWithoutReadingTheWholeFile)
{
    testing_support::ScratchHome home;
    const std::string huge = home.file("HUGE.DAT");
    home.write("HUGE.DAT", "BRINEKEG");
    ASSERT_EQ(truncate(huge.c_str(), 1L << 30), 0);  // sparse: no gigabyte is written
    EXPECT_FALSE(Load(huge));
    EXPECT_EQ(LastDataFileProblem().trouble, DataFileTrouble::Damaged);
    EXPECT_NE(LastDataFileProblem().text.find("line 1 is longer than 65536 characters"), std::string::npos)
        << LastDataFileProblem().text;
}

}  // namespace

namespace {

TEST_F(Reader, EntriesGoIntoTheViewInSortOrderWithTheirFields)
{
    ASSERT_TRUE(Load(Fixture("two_entries.dat")));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(entryCount, 2);
    EXPECT_EQ(catalogDirty, 0u);
    EXPECT_EQ(catalog_testing::NamesOf(detailsView), (std::vector<std::string>{"Kraken", "Sea Chart"}));
    const SoftwareEntry& e = *catalog_testing::RecordsOf(detailsView)[1]->entry;
    EXPECT_STREQ(e.name, "Sea Chart");
    EXPECT_STREQ(e.version, "2.1");
    EXPECT_EQ(e.diskType, 'B');
    EXPECT_EQ(e.piracyClass, 'C');
    EXPECT_EQ(e.softwareType, 'B');
    EXPECT_EQ(e.nativeOs, 'B');
    EXPECT_EQ(e.protection, 'A');
    EXPECT_EQ(e.obsolete, 'A');
    EXPECT_EQ(e.diskCount, 3);
    EXPECT_STREQ(e.installCommand, "A:INSTALL");
    EXPECT_STREQ(e.runCommand, "CHART");
    EXPECT_STREQ(e.comment, "Maps of every port");
    EXPECT_STREQ(catalog_testing::RecordsOf(detailsView)[0]->entry->comment, "");
}

TEST_F(Reader, ALineBOfFiftyTwoCharactersGivesNoDisks)
{
    ASSERT_TRUE(Load(Fixture("line_b_52_characters.dat")));
    ASSERT_EQ(entryCount, 1);
    EXPECT_EQ(catalog_testing::RecordsOf(detailsView)[0]->entry->diskCount, 0);
}

// The writer itself makes a BLANKS line longer than 79 characters once stocks
// pass 999; read in two pieces it would end the header and lose every entry.
TEST_F(Reader, ALineLongerThanSeventyNineCharactersIsReadWhole)
{
    ASSERT_TRUE(Load(Fixture("long_blanks_line.dat")));
    EXPECT_EQ(definitionTables.diskTypeCount, 16);
    for (int i = 1; i <= 16; ++i) {
        EXPECT_EQ(definitionTables.diskTypes[i].blankStock, 1000 + i) << i;
    }
    EXPECT_EQ(entryCount, 1);
    EXPECT_EQ(catalog_testing::RecordsOf(detailsView).size(), 1u);
}

// Spaces past a field's columns are dropped: they are what a save pads with.
TEST_F(Reader, TextsAtTheirWidthsSurviveAndSpacesPastThemAreDropped)
{
    ASSERT_TRUE(Load(Fixture("widest_texts.dat")));
    const DefinitionTables& t = definitionTables;
    EXPECT_EQ(std::string(t.diskTypes[1].name), std::string(15, 'D'));
    EXPECT_EQ(t.diskTypes[1].sourceDrive, 'A');
    EXPECT_EQ(t.diskTypes[1].targetDrive, 'B');
    EXPECT_EQ(std::string(t.piracyClasses[1]), std::string(14, 'C'));
    EXPECT_STREQ(t.piracyClasses[2], "Long class nam");
    EXPECT_EQ(std::string(t.softwareTypes[1]), std::string(30, 'S'));
    EXPECT_EQ(t.diskTypes[1].blankStock, 999);
    ASSERT_EQ(entryCount, 1);
    const SoftwareEntry& e = *catalog_testing::RecordsOf(detailsView)[0]->entry;
    EXPECT_EQ(std::string(e.name), std::string(31, 'N'));
    EXPECT_EQ(std::string(e.version), std::string(15, 'V'));
    EXPECT_EQ(std::string(e.installCommand), std::string(31, 'I'));
    EXPECT_EQ(std::string(e.runCommand), std::string(31, 'R'));
    EXPECT_EQ(std::string(e.comment), std::string(80, 'M'));
    EXPECT_EQ(e.diskCount, 99);
}

TEST_F(Reader, CodeLettersOutsideTheirTablesAreKeptAndShowAsUnknown)
{
    ASSERT_TRUE(Load(Fixture("letters_outside_tables.dat")));
    ASSERT_EQ(entryCount, 1);
    const CatalogRecord& r = *catalog_testing::RecordsOf(detailsView)[0];
    EXPECT_EQ(r.entry->diskType, '!');
    EXPECT_EQ(r.entry->piracyClass, '~');
    EXPECT_EQ(r.entry->softwareType, '\x7f');
    EXPECT_EQ(r.entry->nativeOs, '?');
    EXPECT_EQ(r.entry->protection, '\xC1');
    EXPECT_EQ(r.entry->obsolete, 'z');
    for (PCSZ text : {r.diskTypeText, r.piracyClassText, r.softwareTypeText, r.osText, r.protectionText,
                      r.obsoleteText}) {
        EXPECT_STREQ(text, "Unknown");
    }
}

TEST_F(Reader, ADamagedEntryLeavesNoRecordInTheView)
{
    EXPECT_FALSE(Load(Fixture("entry_missing.dat")));
    EXPECT_TRUE(catalog_testing::RecordsOf(detailsView).empty());
    const pm::ContainerState* state = pm::containerOf(detailsView);
    EXPECT_TRUE(state->recordBlocks.empty());
}

}  // namespace
