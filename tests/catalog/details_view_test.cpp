// The details view: its seven columns and five settings, records made from
// entries and placed in sort order, the selected record, and the program's
// pointer over both record areas.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalog_state.h"
#include "catalog/definition_tables.h"
#include "catalog/details_view.h"
#include "catalog/sort_orders.h"
#include "platform/pm/controls/container_state.h"
#include "platform/pm/pm.h"
#include "platform/pm/system_pointers.h"
#include "program_state/settings.h"
#include "program_state/shell_state.h"
#include "tests/catalog/catalog_environment.h"

namespace {

using catalog_testing::CatalogEnvironment;
using catalog_testing::NamesOf;
using catalog_testing::RecordsOf;

struct ExpectedColumn {
    PCSZ title;
    // Byte offset into CatalogRecord at which the container finds the column's value.
    std::size_t field;
    ULONG flData;
};

// Both separators are expected on every column.
constexpr ULONG lines = CFA_SEPARATOR | CFA_HORZSEPARATOR;
// The rows stand in the order of the columns, because the test compares them by index. The disk
// count is the one column held as a number in the record; the others hold pointers to text.
const ExpectedColumn expectedColumns[] = {
    {"Name", CATALOG_RECORD_NAME_FIELD, CFA_STRING | CFA_LEFT | lines},
    {"Version", offsetof(CatalogRecord, versionText), CFA_STRING | CFA_LEFT | lines},
    {"Software Type", offsetof(CatalogRecord, softwareTypeText), CFA_STRING | CFA_LEFT | lines},
    {"Disk Type", offsetof(CatalogRecord, diskTypeText), CFA_STRING | CFA_CENTER | lines},
    {"# of disks", offsetof(CatalogRecord, diskCountValue), CFA_ULONG | CFA_CENTER | lines},
    {"Native OS", offsetof(CatalogRecord, osText), CFA_STRING | CFA_CENTER | lines},
    {"Piracy Class", offsetof(CatalogRecord, piracyClassText), CFA_STRING | CFA_CENTER | lines},
};

// A letter picks the slot at its distance from 'A', so the default 'B' means slot 1, the first one
// used. The caller owns the new entry until a record takes it over.
SoftwareEntry* NewEntry(PCSZ name, PCSZ version = "1.0", char letter = 'B')
{
    auto* e = new SoftwareEntry{};
    e->name = name;
    e->version = version;
    e->diskType = e->piracyClass = e->softwareType = e->nativeOs = e->protection = letter;
    // Set apart from the other letters because the obsolete table has just two slots, and 'B'
    // would already mean obsolete.
    e->obsolete = 'A';
    return e;
}

// Gives the tables two definitions each, as a loaded file would.
void TwoDefinitions()
{
    // Slots 1 and 2 are filled, which the letters 'B' and 'C' pick. Slot 0 is left alone and is
    // not part of the count.
    DefinitionTables& t = definitionTables;
    std::strcpy(t.diskTypes[1].name, "3\xAB\" DD");
    std::strcpy(t.diskTypes[2].name, "CD-ROM");
    std::strcpy(t.piracyClasses[1], "Admiral");
    std::strcpy(t.piracyClasses[2], "Captain");
    std::strcpy(t.softwareTypes[1], "Action Game");
    std::strcpy(t.softwareTypes[2], "Utility");
    t.diskTypeCount = t.piracyClassCount = t.softwareTypeCount = 2;
}

// On success the entries belong to the view and are counted in entryCount, which InsertRecords
// leaves to its caller. On failure they are deleted here, so a test must not use them after a null
// result.
CatalogRecord* Insert(std::vector<SoftwareEntry*> entries)
{
    CatalogRecord* first = InsertRecords(detailsView, entries.data(), static_cast<ULONG>(entries.size()));
    if (first) {
        entryCount = static_cast<USHORT>(entryCount + entries.size());
    } else {
        for (SoftwareEntry* e : entries) {
            delete e;
        }
    }
    return first;
}

TEST(DetailsView, HasTheSevenColumnsInOrderWithCentredTitles)
{
    CatalogEnvironment environment;
    ASSERT_TRUE(environment.viewSetUp);
    const pm::ContainerState* state = pm::containerOf(detailsView);
    ASSERT_NE(state, nullptr);
    // Fatal, because the loop below uses the same index for both arrays.
    ASSERT_EQ(state->columns.size(), std::size(expectedColumns));
    for (std::size_t i = 0; i < state->columns.size(); ++i) {
        const FIELDINFO& c = *state->columns[i];
        const ExpectedColumn& want = expectedColumns[i];
        EXPECT_STREQ(static_cast<PCSZ>(c.pTitleData), want.title);
        EXPECT_EQ(c.offStruct, want.field) << want.title;
        EXPECT_EQ(c.flData, want.flData) << want.title;
        EXPECT_EQ(c.flTitle, CFA_CENTER) << want.title;
        // A width of 0 lets the container size the column by its contents.
        EXPECT_EQ(c.cxWidth, 0u) << want.title;
    }
}

TEST(DetailsView, TakesTheFiveSettingsAndTheColours)
{
    const LONG savedFore = colorFore;
    const LONG savedBack = colorBack;
    // The colours have to be set before the environment is made, since the view is set up while it
    // is being constructed.
    colorFore = CLR_RED;
    colorBack = CLR_PALEGRAY;
    CatalogEnvironment environment;
    ASSERT_TRUE(environment.viewSetUp);
    CNRINFO info{};
    ASSERT_TRUE(WinSendMsg(detailsView, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof info)));
    EXPECT_EQ(info.pSortRecord, &CompareRecords);
    ASSERT_NE(info.pFieldInfoLast, nullptr);
    // The last column left of the split bar: Name and Version stay on the left, the other five are
    // on the right.
    EXPECT_STREQ(static_cast<PCSZ>(info.pFieldInfoLast->pTitleData), "Version");
    EXPECT_STREQ(info.pszCnrTitle, appName);
    EXPECT_EQ(info.flWindowAttr, CV_DETAIL | CA_DETAILSVIEWTITLES);
    EXPECT_EQ(info.xVertSplitbar, 300);

    LONG fore = 0;
    LONG back = 0;
    // Without inheritance the query finds the colour only if it was set on the view itself, not
    // one that comes from its owner.
    WinQueryPresParam(detailsView, PP_FOREGROUNDCOLORINDEX, 0, nullptr, sizeof fore, &fore, QPF_NOINHERIT);
    WinQueryPresParam(detailsView, PP_BACKGROUNDCOLORINDEX, 0, nullptr, sizeof back, &back, QPF_NOINHERIT);
    EXPECT_EQ(fore, CLR_RED);
    EXPECT_EQ(back, CLR_PALEGRAY);
    // The colours are shared by the whole program, so later tests get the old ones back.
    colorFore = savedFore;
    colorBack = savedBack;
}

TEST(DetailsView, SplitBarIsThreeTenthsOfTheSavedWidthRoundedDown)
{
    for (LONG width : {1000, 999, 0, 7}) {
        CatalogEnvironment environment(width);
        CNRINFO info{};
        WinSendMsg(detailsView, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof info));
        // Multiplying first keeps the fraction: 999 gives 2997 / 10 = 299 and 7 gives 21 / 10 = 2,
        // where dividing first would give 0 for 7.
        EXPECT_EQ(info.xVertSplitbar, width * 3 / 10) << width;
    }
}

TEST(DetailsView, FailsWithoutAView)
{
    CatalogEnvironment environment;
    // The environment's own view is set up by then, so the failure comes from the null handle
    // alone.
    EXPECT_FALSE(SetupDetailsView(0));
}

TEST(DetailsView, AMouseMoveOverEitherRecordAreaShowsTheProgramsPointer)
{
    CatalogEnvironment environment;
    const pm::ContainerState* state = pm::containerOf(detailsView);
    // With a null pointer the comparison in the loop would prove little.
    ASSERT_NE(appPointer, 0u);
    for (HWND pane : {state->leftPane, state->rightPane}) {
        // The arrow is set anew for each area; otherwise the pointer left by the first would let
        // the second pass without doing anything.
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
        EXPECT_EQ(WinSendMsg(pane, WM_MOUSEMOVE, MPFROM2SHORT(5, 5), 0), TRUE);
        EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), appPointer);
    }
}

TEST(DetailsView, OtherMessagesStillReachTheRecordAreas)
{
    CatalogEnvironment environment;
    const pm::ContainerState* state = pm::containerOf(detailsView);
    // The area's own procedure passes focus clicks on to the container.
    WinSetFocus(HWND_DESKTOP, 0);
    WinSendMsg(state->rightPane, PMM_USERFOCUS, 0, 0);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), detailsView);
}

TEST(Records, AreFilledFromTheirEntriesAndTheTables)
{
    CatalogEnvironment environment;
    TwoDefinitions();
    SoftwareEntry* e = NewEntry("Kraken", "2.1");
    e->softwareType = 'C';
    e->diskType = 'B';
    e->piracyClass = 'C';
    e->nativeOs = 'D';
    e->protection = 'C';
    e->obsolete = 'B';
    e->diskCount = 7;
    e->installCommand = "A:INSTALL";
    e->runCommand = "KRAKEN";
    e->comment = "Eight arms";
    // The letters chosen above differ, so a text looked up with the wrong letter or in the wrong
    // table shows: 'C' is slot 2, Utility and Captain, while 'B' is slot 1 of the disk types.
    CatalogRecord* r = Insert({e});
    ASSERT_NE(r, nullptr);
    // The size of the plain RECORDCORE, not of the longer CatalogRecord that begins with it.
    EXPECT_EQ(r->core.cb, sizeof(RECORDCORE));
    for (PCSZ text : {r->core.pszIcon, r->core.pszText, r->core.pszName, r->core.pszTree}) {
        // This compares addresses, not characters: the record shares the entry's text, so the
        // entry has to live as long as its record. The same holds for the version and the comment
        // below.
        EXPECT_EQ(text, e->name);
    }
    EXPECT_EQ(r->entry, e);
    EXPECT_EQ(r->versionText, e->version);
    EXPECT_STREQ(r->softwareTypeText, "Utility");
    EXPECT_STREQ(r->diskTypeText, "3\xAB\" DD");
    EXPECT_EQ(r->diskCountValue, 7u);
    EXPECT_STREQ(r->osText, "OS/2");
    EXPECT_STREQ(r->piracyClassText, "Captain");
    // No column shows the commands: the record leaves them to its entry.
    EXPECT_STREQ(r->entry->installCommand, "A:INSTALL");
    EXPECT_STREQ(r->entry->runCommand, "KRAKEN");
    EXPECT_STREQ(r->protectionText, "Protected");
    EXPECT_STREQ(r->obsoleteText, "Obsolete");
    EXPECT_EQ(r->commentText, e->comment);

    // The column texts point into the tables: a renamed class shows at once.
    std::strcpy(definitionTables.piracyClasses[2], "Commodore");
    const pm::ContainerState* state = pm::containerOf(detailsView);
    EXPECT_STREQ(pm::columnText(&r->core, *state->columns[6]), "Commodore");
    ULONG disks = 0;
    // Column 4 is the disk count, the numeric one, so it is read through columnNumber and not
    // columnText.
    EXPECT_TRUE(pm::columnNumber(&r->core, *state->columns[4], &disks));
    EXPECT_EQ(disks, 7u);
    EXPECT_STREQ(pm::columnText(&r->core, *state->columns[0]), "Kraken");
}

TEST(Records, ShowUnknownForLettersOutsideTheirTablesAndTheSlotTextAboveTheCount)
{
    CatalogEnvironment environment;
    TwoDefinitions();
    SoftwareEntry* e = NewEntry("Odd");
    e->softwareType = '!';  // below 'A'
    // As an unsigned byte 0xC1 is 193, and 193 - 65 is slot 128.
    e->diskType = '\xC1';   // past the last slot
    e->nativeOs = 'Z';      // past osNames
    // '@' comes just before 'A', so it tests the lower edge, one below slot 0.
    e->protection = '@';
    e->obsolete = 'C';     // obsoleteNames has slots 0 and 1 only
    e->piracyClass = 'F';  // slot 5: inside the table, above the count
    CatalogRecord* r = Insert({e});
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->softwareTypeText, "Unknown");
    EXPECT_STREQ(r->diskTypeText, "Unknown");
    EXPECT_STREQ(r->osText, "Unknown");
    EXPECT_STREQ(r->protectionText, "Unknown");
    EXPECT_STREQ(r->obsoleteText, "Unknown");
    // Slot 5 is above the count of 2 but inside the table, so its own text is shown, which is
    // empty here. The test is against the table's size, not the count.
    EXPECT_STREQ(r->piracyClassText, "");
    // The letters themselves stay as they were.
    EXPECT_EQ(e->diskType, '\xC1');
    EXPECT_EQ(e->obsolete, 'C');
}

TEST(Records, GoInInSortOrderAndResortOnRequest)
{
    CatalogEnvironment environment;
    TwoDefinitions();
    SoftwareEntry* a = NewEntry("cutlass");
    SoftwareEntry* b = NewEntry("Anchor");
    SoftwareEntry* c = NewEntry("bilge");
    // The classes run against the order of the names, so that the second sort has to move records.
    a->piracyClass = 'B';
    b->piracyClass = 'C';
    c->piracyClass = 'A';
    ASSERT_NE(Insert({a, b, c}), nullptr);
    EXPECT_EQ(NamesOf(detailsView), (std::vector<std::string>{"Anchor", "bilge", "cutlass"}));
    // One more goes into its place among them.
    ASSERT_NE(Insert({NewEntry("Barnacle")}), nullptr);
    EXPECT_EQ(NamesOf(detailsView), (std::vector<std::string>{"Anchor", "Barnacle", "bilge", "cutlass"}));

    sortOrder = 'B';
    WinSendMsg(detailsView, CM_SORTRECORD, reinterpret_cast<MPARAM>(&CompareRecords), 0);
    // bilge has class 'A', Barnacle and cutlass share 'B', which Barnacle got by default, and
    // Anchor has 'C'. Within the same class the names stay in order.
    EXPECT_EQ(NamesOf(detailsView), (std::vector<std::string>{"bilge", "Barnacle", "cutlass", "Anchor"}));
}

TEST(Records, AFailedInsertionFreesItsRecords)
{
    CatalogEnvironment environment;
    SoftwareEntry* e = NewEntry("Lost");
    // InsertRecords is called directly, since Insert would pass no entry for a count of 0 and
    // would delete the entry after a failure.
    EXPECT_EQ(InsertRecords(detailsView, &e, 0), nullptr);
    EXPECT_EQ(InsertRecords(0, &e, 1), nullptr);
    EXPECT_TRUE(RecordsOf(detailsView).empty());
    const pm::ContainerState* state = pm::containerOf(detailsView);
    // No record block may stay allocated in the container after the two failures.
    EXPECT_TRUE(state->recordBlocks.empty());
    // A failed insertion does not take the entry over, so it is still the test's to free.
    delete e;
}

// A catalogue's worth of records is filled in parts on several threads:
// every record, across every part's edges, still gets its own entry and
// that entry's texts, in the order given.
TEST(Records, AWholeCatalogueIsFilledRecordByRecordFromItsOwnEntries)
{
    CatalogEnvironment environment;
    TwoDefinitions();
    // Also the largest number that entryCount, a USHORT, can hold.
    constexpr ULONG kEntries = 65535;  // several parts, the last one shorter
    std::vector<SoftwareEntry*> entries;
    std::vector<std::string> names;
    for (ULONG i = 0; i < kEntries; ++i) {
        names.push_back("Sloop " + std::to_string(i));
        // Neighbours get different disk types, and the disk counts change from one to the next, so
        // a record filled from the entry beside its own is noticed.
        SoftwareEntry* e = NewEntry(names.back().c_str(), "1.0", i % 2 ? 'B' : 'C');
        e->diskCount = static_cast<LONG>(i % 100);
        entries.push_back(e);
    }
    // Names compared as text would put Sloop 10 before Sloop 2, and the index check below relies
    // on the order given. The last argument asks for that order to be kept.
    ASSERT_NE(InsertRecords(detailsView, entries.data(), kEntries, TRUE), nullptr);
    // The direct call bypasses Insert, so the count is set by hand.
    entryCount = static_cast<USHORT>(kEntries);
    const std::vector<CatalogRecord*> records = RecordsOf(detailsView);
    ASSERT_EQ(records.size(), kEntries);
    ULONG wrong = 0;
    for (ULONG i = 0; i < kEntries; ++i) {
        const CatalogRecord* r = records[i];
        const bool right = r->entry == entries[i] && r->core.cb == sizeof(RECORDCORE) &&
                           names[i] == r->core.pszText && r->core.pszName == r->core.pszText &&
                           r->diskCountValue == i % 100 && r->commentText != nullptr &&
                           std::strcmp(r->diskTypeText, i % 2 ? "3\xAB\" DD" : "CD-ROM") == 0;
        // Every wrong record is counted, but just the first five are reported, so one mistake does
        // not print thousands of lines.
        if (!right && wrong++ < 5) {
            ADD_FAILURE() << "record " << i << " is not filled from entry " << i;
        }
    }
    EXPECT_EQ(wrong, 0u);
}

TEST(Records, FillRecordsRefillsOneRecordAfterItsEntryChanged)
{
    CatalogEnvironment environment;
    TwoDefinitions();
    SoftwareEntry* e = NewEntry("Kraken");
    CatalogRecord* r = Insert({e});
    ASSERT_NE(r, nullptr);
    e->diskType = 'C';
    e->diskCount = 12;
    // A changed entry does not reach these fields by itself: the record holds a pointer to the old
    // slot's text and its own copy of the disk count. FillRecords takes an array of entry
    // pointers, hence the address of e.
    FillRecords(&e, r, 1);
    EXPECT_STREQ(r->diskTypeText, "CD-ROM");
    EXPECT_EQ(r->diskCountValue, 12u);
}

TEST(Selection, IsNoneUntilARecordIsSelectedThenThatRecordAndItsEntry)
{
    CatalogEnvironment environment;
    SoftwareEntry* a = NewEntry("Anchor");
    SoftwareEntry* b = NewEntry("Bilge");
    ASSERT_NE(Insert({a, b}), nullptr);
    // Starts as a real entry, so the null seen below shows that the query clears it when nothing
    // is selected.
    SoftwareEntry* entry = a;
    EXPECT_EQ(QuerySelectedRecord(detailsView, &entry), nullptr);
    EXPECT_EQ(entry, nullptr);

    CatalogRecord* second = RecordsOf(detailsView)[1];
    WinSendMsg(detailsView, CM_SETRECORDEMPHASIS, MPFROMP(second), MPFROM2SHORT(TRUE, CRA_SELECTED));
    EXPECT_EQ(QuerySelectedRecord(detailsView, &entry), second);
    EXPECT_EQ(entry, b);
    // The entry argument may be left out, and without a window there is no selected record.
    EXPECT_EQ(QuerySelectedRecord(0), nullptr);
}

}  // namespace

namespace {

TEST(Records, FreeAllRecordsEmptiesTheViewAndFreesTheEntries)
{
    CatalogEnvironment environment;
    ASSERT_NE(Insert({NewEntry("Anchor"), NewEntry("Bilge"), NewEntry("Cutlass")}), nullptr);
    // Insert has counted the three, so the 0 below is the work of FreeAllRecords.
    EXPECT_EQ(entryCount, 3);
    // Frees the entries too, so the pointers made by NewEntry must not be used or deleted after
    // this.
    FreeAllRecords(detailsView);
    EXPECT_TRUE(RecordsOf(detailsView).empty());
    EXPECT_EQ(entryCount, 0);
    // Under the leak checker a lost entry fails the run.
}

}  // namespace
