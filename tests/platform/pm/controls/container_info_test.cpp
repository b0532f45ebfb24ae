// The container's settings and columns: CM_SETCNRINFO applies only the fields
// it is told to, CM_QUERYCNRINFO copies what fits, columns go where asked and
// belong to the container once inserted; the split bar and the last column
// of the left pane place the two record areas.
#include <cstring>

#include "platform/pm/controls/container_state.h"
#include "tests/platform/pm/controls/container_test_fixture.h"
#include "tests/support/row_name.h"

using namespace container_testing;

namespace {

// Sets and reads back the container's CNRINFO and columns, and checks where its two record areas
// end up. The fixture inserts three columns for each test; set() names the fields to apply by
// mask, query() reads the whole structure, and paneOf() measures a record area. Two tables drive
// the parameterized tests, one of field masks and one of split positions, while the single tests
// cover copying, refusal, column order, ownership and resizing. This mask names each field the
// tests can set.
constexpr ULONG kAllFields = CMA_PSORTRECORD | CMA_PFIELDINFOLAST | CMA_PFIELDINFOOBJECT | CMA_CNRTITLE |
                             CMA_FLWINDOWATTR | CMA_PTLORIGIN | CMA_DELTA | CMA_XVERTSPLITBAR;

struct FieldsCase {
    const char* what;
    ULONG fields;
};

// From no field through single ones to all of them, so a field applied without its bit shows up in
// the rows that leave the bit out.
const FieldsCase kFieldCases[] = {
    {"nothing", 0},
    {"the sort function", CMA_PSORTRECORD},
    {"the last column of the left pane", CMA_PFIELDINFOLAST},
    {"the title", CMA_CNRTITLE},
    {"the window attributes", CMA_FLWINDOWATTR},
    {"the split bar", CMA_XVERTSPLITBAR},
    {"the five the program sets",
     CMA_PSORTRECORD | CMA_PFIELDINFOLAST | CMA_CNRTITLE | CMA_FLWINDOWATTR | CMA_XVERTSPLITBAR},
    {"origin, delta and object column", CMA_PTLORIGIN | CMA_DELTA | CMA_PFIELDINFOOBJECT},
    {"all", kAllFields},
};

class ContainerInfo : public ContainerTest {
protected:
    std::vector<PFIELDINFO> columns;

    void SetUp() override
    {
        ContainerTest::SetUp();
        auto* first =
            static_cast<PFIELDINFO>(PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(3), 0)));
        ASSERT_NE(first, nullptr);
        // Collected before the insert, while the chain holds only these three; the tests name
        // columns by this index.
        for (PFIELDINFO f = first; f; f = f->pNextFieldInfo)
            columns.push_back(f);
        ASSERT_EQ(columns.size(), 3u);
        FIELDINFOINSERT fi{sizeof(FIELDINFOINSERT), PmCmaFieldPosition(CMA_FIRST), TRUE, 3};
        ASSERT_EQ(WinSendMsg(cnr, CM_INSERTDETAILFIELDINFO, MPFROMP(first), MPFROMP(&fi)), 3u);
    }

    CNRINFO query()
    {
        CNRINFO info{};
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_EQ(WinSendMsg(cnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info)), sizeof info);
        return info;
    }

    BOOL set(const CNRINFO& info, ULONG fields)
    {
        return LONGFROMMR(WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(fields)));
    }

    // Returns the position of the child with this class name, or all zeros if there is none. It
    // walks every child and so would report the last match. The buffer holds three characters and
    // the terminator.
    SWP paneOf(PCSZ className)
    {
        SWP swp{};
        HENUM e = WinBeginEnumWindows(cnr);
        char name[4];
        for (HWND child; (child = WinGetNextWindow(e));)
            if (WinQueryClassName(child, sizeof name, name) && std::strcmp(name, className) == 0)
                WinQueryWindowPos(child, &swp);
        WinEndEnumWindows(e);
        return swp;
    }
};

}  // namespace

// Each row on a container of its own.
class InfoFields : public ContainerInfo, public ::testing::WithParamInterface<FieldsCase> { };

TEST_P(InfoFields, SetAppliesOnlyTheNamedFields)
{
    const FieldsCase& c = GetParam();
    char oldTitle[] = "Old";
    char newTitle[] = "New";
    // Each field that has a mask bit differs from its partner in the second structure, so a field
    // wrongly applied or wrongly left alone is seen.
    CNRINFO before{sizeof(CNRINFO), byKey, columns[0], columns[0], oldTitle, CV_ICON, {1, 2}, 3, 0, 100};
    CNRINFO after{sizeof(CNRINFO),
                  byKeyDescending,
                  columns[1],
                  columns[2],
                  newTitle,
                  CV_DETAIL | CA_DETAILSVIEWTITLES,
                  {7, 8},
                  9,
                  0,
                  250};
    // All fields are set first, so that each one not named in the second call has a known value to
    // keep.
    ASSERT_TRUE(set(before, kAllFields));
    ASSERT_TRUE(set(after, c.fields));
    CNRINFO got = query();
    // Chooses the expected value: the new one if the row's mask names the field, else the old.
    // With only the split bar named, 250 is expected there but the title stays "Old".
    auto pick = [&](ULONG field, auto newValue, auto oldValue) {
        return (c.fields & field) ? newValue : oldValue;
    };
    EXPECT_EQ(got.cb, sizeof(CNRINFO));
    EXPECT_EQ(got.pSortRecord, pick(CMA_PSORTRECORD, after.pSortRecord, before.pSortRecord));
    EXPECT_EQ(got.pFieldInfoLast, pick(CMA_PFIELDINFOLAST, after.pFieldInfoLast, before.pFieldInfoLast));
    EXPECT_EQ(got.pFieldInfoObject,
              pick(CMA_PFIELDINFOOBJECT, after.pFieldInfoObject, before.pFieldInfoObject));
    ASSERT_NE(got.pszCnrTitle, nullptr);
    // Compared as text, since the container keeps its own copy of the title and the pointers
    // differ.
    EXPECT_STREQ(got.pszCnrTitle, pick(CMA_CNRTITLE, "New", "Old"));
    EXPECT_EQ(got.flWindowAttr, pick(CMA_FLWINDOWATTR, after.flWindowAttr, before.flWindowAttr));
    EXPECT_EQ(got.ptlOrigin.x, pick(CMA_PTLORIGIN, 7, 1));
    EXPECT_EQ(got.cDelta, pick(CMA_DELTA, 9u, 3u));
    EXPECT_EQ(got.xVertSplitbar, pick(CMA_XVERTSPLITBAR, 250, 100));
}

INSTANTIATE_TEST_SUITE_P(Rows, InfoFields, ::testing::ValuesIn(kFieldCases),
                         testing_support::RowNamedBy<&FieldsCase::what>());

TEST_F(ContainerInfo, QueryCopiesWhatFitsAndCountsRecords)
{
    ASSERT_EQ(insert(allocate({0, 0}), 2), 2u);
    CNRINFO info;
    std::memset(&info, 0xAB, sizeof info);
    // The offset of a field is the number of bytes before it, so this size ends exactly where
    // pFieldInfoLast begins.
    const ULONG part = offsetof(CNRINFO, pFieldInfoLast);
    EXPECT_EQ(WinSendMsg(cnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(part)), part);
    EXPECT_EQ(info.cb, sizeof(CNRINFO));
    unsigned char untouched[sizeof(PFIELDINFO)];
    // The same fill byte as above: if the field still matches it, the query wrote nothing past the
    // size it was given.
    std::memset(untouched, 0xAB, sizeof untouched);
    EXPECT_EQ(std::memcmp(&info.pFieldInfoLast, untouched, sizeof untouched), 0) << "nothing beyond the size";
    EXPECT_EQ(query().cRecords, 2u);
    EXPECT_EQ(query().xVertSplitbar, -1) << "no split bar position until one is set";
}

TEST_F(ContainerInfo, TitleIsKeptAsACopy)
{
    char title[] = "Brinekeg";
    CNRINFO info{};
    info.pszCnrTitle = title;
    ASSERT_TRUE(set(info, CMA_CNRTITLE));
    // Changing the caller's buffer after the set shows whether the container kept the pointer or
    // the text.
    title[0] = 'X';
    EXPECT_STREQ(query().pszCnrTitle, "Brinekeg");
}

TEST_F(ContainerInfo, LeftPaneMustEndAtAColumnOfTheView)
{
    CNRINFO info{};
    info.pFieldInfoLast = columns[1];
    ASSERT_TRUE(set(info, CMA_PFIELDINFOLAST));
    auto* loose =
        static_cast<PFIELDINFO>(PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(1), 0)));
    // This column is allocated but not inserted, so the left pane cannot end at it.
    info.pFieldInfoLast = loose;
    info.xVertSplitbar = 10;
    // Both fields are named in one call, and the bad column must also keep the valid split bar
    // from being applied: it stays at -1 and not 10.
    EXPECT_FALSE(set(info, CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR));
    EXPECT_EQ(query().pFieldInfoLast, columns[1]);
    EXPECT_EQ(query().xVertSplitbar, -1) << "a refused set changes nothing";
}

TEST_F(ContainerInfo, ColumnsGoWhereAskedAndAreChainedInViewOrder)
{
    auto* more =
        static_cast<PFIELDINFO>(PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(2), 0)));
    ASSERT_NE(more, nullptr);
    PFIELDINFO x = more;
    PFIELDINFO y = more->pNextFieldInfo;
    EXPECT_EQ(x->cb, sizeof(FIELDINFO));
    EXPECT_EQ(y->pNextFieldInfo, nullptr);
    // Gives a column, not a position, so the new one goes right after it. The count of 1 takes x
    // alone, though x is still chained to y.
    FIELDINFOINSERT afterFirst{sizeof(FIELDINFOINSERT), columns[0], TRUE, 1};
    ASSERT_EQ(WinSendMsg(cnr, CM_INSERTDETAILFIELDINFO, MPFROMP(x), MPFROMP(&afterFirst)), 4u);
    // The same column a second time is refused with 0 and must not change the chain.
    EXPECT_EQ(WinSendMsg(cnr, CM_INSERTDETAILFIELDINFO, MPFROMP(x), MPFROMP(&afterFirst)), 0u)
        << "already in";
    FIELDINFOINSERT atEnd{sizeof(FIELDINFOINSERT), PmCmaFieldPosition(CMA_END), TRUE, 1};
    ASSERT_EQ(WinSendMsg(cnr, CM_INSERTDETAILFIELDINFO, MPFROMP(y), MPFROMP(&atEnd)), 5u);
    std::vector<PFIELDINFO> chain;
    // Starts at the first column and follows the links, which the container must have rewritten: x
    // no longer leads to y but to the old second column.
    for (PFIELDINFO f = columns[0]; f; f = f->pNextFieldInfo)
        chain.push_back(f);
    EXPECT_EQ(chain, (std::vector<PFIELDINFO>{columns[0], x, columns[1], columns[2], y}));

    // The message takes an array of column pointers and a count, hence the address of the pointer.
    EXPECT_EQ(WinSendMsg(cnr, CM_FREEDETAILFIELDINFO, MPFROMP(&x), MPFROMSHORT(1)),
              static_cast<MRESULT>(FALSE))
        << "an inserted column belongs to the container";
    auto* spare =
        static_cast<PFIELDINFO>(PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(1), 0)));
    EXPECT_EQ(WinSendMsg(cnr, CM_FREEDETAILFIELDINFO, MPFROMP(&spare), MPFROMSHORT(1)),
              static_cast<MRESULT>(TRUE));
}

TEST_F(ContainerInfo, ColumnDataIsReadAtItsOffsetInTheRecord)
{
    char name[] = "Cutlass";
    // The record is never inserted; the two read functions need only its memory and the column's
    // description.
    TestRecord* r = allocate({7});
    r->name = name;
    columns[0]->flData = CFA_STRING | CFA_LEFT;
    // The offset leads to a pointer to the text, not to the characters themselves, whereas the
    // number below lies in the record.
    columns[0]->offStruct = offsetof(TestRecord, name);
    columns[1]->flData = CFA_ULONG | CFA_CENTER;
    columns[1]->offStruct = offsetof(TestRecord, key);
    ULONG number = 0;
    EXPECT_STREQ(pm::columnText(&r->core, *columns[0]), "Cutlass");
    EXPECT_EQ(pm::columnText(&r->core, *columns[1]), nullptr) << "a number column has no text";
    EXPECT_TRUE(pm::columnNumber(&r->core, *columns[1], &number));
    EXPECT_EQ(number, 7u);
    // Each reader answers only for its own kind of column: no text from a number, no number from
    // text.
    EXPECT_FALSE(pm::columnNumber(&r->core, *columns[0], &number));
}

namespace {
// The last three fields are the expected places: the width of the left area, then the start and
// width of the right one.
struct SplitCase {
    const char* what;
    bool split;     // the left pane ends at the second column
    LONG splitBar;  // xVertSplitbar; -1 none given
    LONG width;     // of the container
    LONG leftCx, rightX, rightCx;
};

// With a split, left width, bar and right width add up to the container's width. Split at 300 of
// 1000, the right area starts after the bar and gets 700 less the bar. A position of 5000 in 600
// is pulled back until the bar just fits, which leaves the right area at 600 with no width.
const SplitCase kSplits[] = {
    {"no last left column: one pane", false, 300, 600, 600, 600, 0},
    {"split at 300 of 1000 wide, as the program sets it", true, 300, 1000, 300,
     300 + pm::kContainerSplitBarWidth, 700 - pm::kContainerSplitBarWidth},
    {"split at 299", true, 299, 999, 299, 299 + pm::kContainerSplitBarWidth,
     700 - pm::kContainerSplitBarWidth},
    {"no position: the middle", true, -1, 600, 300, 300 + pm::kContainerSplitBarWidth,
     300 - pm::kContainerSplitBarWidth},
    {"beyond the right edge: the bar stays inside", true, 5000, 600, 600 - pm::kContainerSplitBarWidth, 600,
     0},
};
}  // namespace

// Each row on a container of its own.
class Splits : public ContainerInfo, public ::testing::WithParamInterface<SplitCase> { };

TEST_P(Splits, SplitBarAndLeftPanePlaceTheRecordAreas)
{
    const SplitCase& c = GetParam();
    // The container gets its width before the split is set, since the middle and the right edge
    // depend on it.
    ASSERT_TRUE(WinSetWindowPos(cnr, 0, 0, 0, c.width, 200, SWP_SIZE));
    CNRINFO info{};
    // A null last column means no split, so the split bar position is then without effect, as the
    // first row shows with 300.
    info.pFieldInfoLast = c.split ? columns[1] : nullptr;
    info.xVertSplitbar = c.splitBar;
    ASSERT_TRUE(set(info, CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR));
    SWP left = paneOf(WC_CNR_LEFTPANE);
    SWP right = paneOf(WC_CNR_RIGHTPANE);
    EXPECT_EQ((std::vector<LONG>{left.x, left.y, left.cx, left.cy}),
              (std::vector<LONG>{0, 0, c.leftCx, 200}));
    EXPECT_EQ((std::vector<LONG>{right.x, right.cx, right.cy}),
              (std::vector<LONG>{c.rightX, c.rightCx, 200}));
    EXPECT_EQ((right.fl & SWP_SHOW) != 0, c.split) << "a right pane only with a split";
}

INSTANTIATE_TEST_SUITE_P(Rows, Splits, ::testing::ValuesIn(kSplits),
                         testing_support::RowNamedBy<&SplitCase::what>());

TEST_F(ContainerInfo, RecordAreasFollowASizeAndTheUsersSplitBar)
{
    CNRINFO info{};
    info.pFieldInfoLast = columns[0];
    info.xVertSplitbar = 180;
    ASSERT_TRUE(set(info, CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR));
    // Resized after the split is set: the left area stays at 180 and the right one takes the rest,
    // 800 less 180 less the bar.
    ASSERT_TRUE(WinSetWindowPos(cnr, 0, 0, 0, 800, 250, SWP_SIZE));
    EXPECT_EQ(paneOf(WC_CNR_LEFTPANE).cx, 180) << "the left pane keeps its width";
    EXPECT_EQ(paneOf(WC_CNR_RIGHTPANE).cx, 800 - 180 - pm::kContainerSplitBarWidth);
    EXPECT_EQ(paneOf(WC_CNR_RIGHTPANE).cy, 250);

    // Stands for the user dragging the bar. It is posted, so the pump must run before the new
    // position can be read.
    WinPostMsg(cnr, PMM_CNRSPLITBAR, MPFROMLONG(420), 0);
    thread.pumpPending();
    // The moved bar replaces the 180 the program set, so a later query gives the user's position.
    EXPECT_EQ(query().xVertSplitbar, 420);
    EXPECT_EQ(paneOf(WC_CNR_LEFTPANE).cx, 420);
    EXPECT_EQ(paneOf(WC_CNR_RIGHTPANE).x, 420 + pm::kContainerSplitBarWidth);
}
