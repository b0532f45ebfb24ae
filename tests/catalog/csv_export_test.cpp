// CSV export: the quoting of one field, a whole catalogue read from its data
// file, and the ways an export can fail without touching a display.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "catalog/csv_export.h"
#include "platform/pm/dialogs/message_box_log.h"
#include "tests/catalog/catalog_environment.h"
#include "tests/support/scratch_home.h"
#include "tests/support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using catalog_testing::CatalogEnvironment;
using catalog_testing::Fixture;

class CsvExport : public ::testing::Test {
protected:
    // Declared first, so it is made before the environment and destroyed after it: the 60 seconds
    // cover set-up and tear-down too.
    testing_support::Watchdog watchdog{60s, "CSV export"};
    CatalogEnvironment environment;
    testing_support::ScratchHome home;
    // The log outlasts a test, so it is emptied for the checks that an export shows no box.
    void SetUp() override { pm::clearMessageBoxLog(); }

    bool Export(const std::string& dataFile, const std::string& out)
    {
        // Text left by an earlier row must not pass for this call's problem.
        problem.clear();
        return ExportCatalogCsv(dataFile.c_str(), out.c_str(), &problem);
    }
    std::string problem;
};

}  // namespace

// The lone quote becomes four characters: one opens the field, two stand for the quote itself and
// one closes it. In the inch mark row, byte AB becomes C2 BD, and the mark is doubled and puts the
// whole field in quotes.
TEST(CsvField, QuotesOnlyWhatRfc4180Needs)
{
    struct Row {
        const char* name;
        std::string cp437;
        std::string field;
    };
    const Row rows[] = {
        {"plain text stays bare", "Sea Chart", "Sea Chart"},
        {"empty stays empty", "", ""},
        {"a comma is quoted", "Maps, charts", "\"Maps, charts\""},
        {"a quote is doubled inside quotes", "The \"Kraken\"", "\"The \"\"Kraken\"\"\""},
        {"a lone quote", "\"", "\"\"\"\""},
        {"a carriage return is quoted", "a\rb", "\"a\rb\""},
        {"a line feed is quoted", "a\nb", "\"a\nb\""},
        {"leading and inner spaces need no quotes", " a b", " a b"},
        {"CP437 letters become UTF-8", "Caf\x82 \xAB \xAC", "Caf\xC3\xA9 \xC2\xBD \xC2\xBC"},
        {"an inch mark after a fraction", "3\xAB\" DD", "\"3\xC2\xBD\"\" DD\""},
        {"a semicolon is no separator here", "a;b", "a;b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CsvField(row.cp437), row.field);
    }
}

// The file holds letters for the definitions and the export writes their names: Sea Chart's disk
// type B comes out as 3½" DD and its class C as Captain. Rows are not sorted by name, since Sea
// Chart precedes Kraken. Kraken's empty comment still has its comma before the line end.
TEST_F(CsvExport, TwoEntriesWithTheirDefinitionsByName)
{
    ASSERT_TRUE(Export(Fixture("two_entries.dat"), home.file("out.csv"))) << problem;
    EXPECT_EQ(home.read("out.csv"),
              "Name,Version,Disks,Software Type,Disk Type,Native OS,Piracy Class,Protection,Obsolete,"
              "Install,Run,Comment\r\n"
              "Sea Chart,2.1,3,Action Game,\"3\xC2\xBD\"\" DD\",DOS,Captain,Unknown,Modern,A:INSTALL,CHART,"
              "Maps of every port\r\n"
              "Kraken,1.0,1,Utility,\"5\xC2\xBC\"\" HD\",Windows,Admiral,None,Obsolete,INSTALL,KRAKEN,\r\n");
    EXPECT_TRUE(pm::messageBoxLog().empty());
}

TEST_F(CsvExport, AnExistingOutputIsReplacedWhole)
{
    // Far longer than the new CSV, so writing over it without cutting it short would leave an x
    // behind; the expected text has no x of its own.
    home.write("out.csv", std::string(100000, 'x'));
    ASSERT_TRUE(Export(Fixture("two_entries.dat"), home.file("out.csv"))) << problem;
    const std::string csv = home.read("out.csv");
    EXPECT_EQ(csv.rfind("Name,Version,", 0), 0u);
    EXPECT_EQ(csv.find('x'), std::string::npos);
}

TEST_F(CsvExport, WhatCannotBeDoneIsSaidAndLeavesTheOutputAlone)
{
    struct Row {
        const char* name;
        std::string dataFile;
        std::string out;
        const char* said;  // a piece of the problem
    };
    home.write("old.csv", "old");
    ::mkdir(home.file("folder").c_str(), 0700);
    // The first five rows fail on the data file, the last two on the output. old.csv is compared
    // after every row, even where the output is another path.
    const Row rows[] = {
        {"no data file", home.file("none.dat"), home.file("old.csv"), "No such file"},
        {"a damaged signature", Fixture("wrong_signature.dat"), home.file("old.csv"), "damaged"},
        {"a version of another kind", Fixture("version_2_00.dat"), home.file("old.csv"), "out of date"},
        {"a data file that is a folder", home.file("folder"), home.file("old.csv"), "cannot be read"},
        {"an entry missing", Fixture("entry_missing.dat"), home.file("old.csv"), "damaged"},
        {"an output that is a folder", Fixture("two_entries.dat"), home.file("folder"), "cannot be written"},
        {"an output in no folder", Fixture("two_entries.dat"), home.file("nowhere/out.csv"),
         "cannot be written"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(Export(row.dataFile, row.out));
        EXPECT_NE(problem.find(row.said), std::string::npos) << problem;
        EXPECT_EQ(home.read("old.csv"), "old");
        EXPECT_FALSE(std::filesystem::exists(home.file("nowhere")));
    }
    // LoadCatalog asks in a box about a missing file; the export must report it through problem
    // alone.
    EXPECT_TRUE(pm::messageBoxLog().empty());
}

// The file ends in its header without NUMENTRYS, which counts as no entries and not as damage, so
// the export succeeds.
TEST_F(CsvExport, ACatalogueWithoutEntriesIsTheHeaderAlone)
{
    ASSERT_TRUE(Export(Fixture("no_numentrys.dat"), home.file("out.csv"))) << problem;
    EXPECT_EQ(home.read("out.csv"),
              "Name,Version,Disks,Software Type,Disk Type,Native OS,Piracy Class,Protection,Obsolete,"
              "Install,Run,Comment\r\n");
}
