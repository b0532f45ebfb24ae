// Filtering: a program's function hides records from view (CRA_FILTERED)
// while they keep their place in item order; what the user can reach by
// clicks and keys is only what is shown; records inserted afterwards stay
// shown until the next filter. And the column titles: a click on one is
// told to the owner, and the program can walk the columns.
#include <set>
#include <string>

#include "tests/platform/pm/controls/container_test_fixture.h"

using namespace container_testing;

namespace {

// The filter's user data: the keys it keeps.
using Keys = std::set<ULONG>;

// Hides records by key and checks what is left for the user to reach, then does a smaller job for
// column titles. filter() passes this callback and a set of keys to the container, which asks it
// about each record; a key found in the set keeps the record shown. The filter tests compare the
// count shown, the CRA_FILTERED bits, the item order and the selection. The title tests put three
// columns in a container and look at clicks on them and at walking them.
BOOL keepKeys(PRECORDCORE record, PVOID user)
{
    return static_cast<const Keys*>(user)->count(asTest(record)->key) ? TRUE : FALSE;
}

class ContainerFilter : public ContainerTest {
protected:
    // Keys 1 2 1 2 1, tags 1 to 5.
    void SetUp() override
    {
        ContainerTest::SetUp();
        ASSERT_EQ(insert(allocate({1, 2, 1, 2, 1}), 5), 5u);
    }

    // Returns the container's answer, the number of records left shown. A null set sends no
    // function at all, which shows everything. The casts are needed because a message parameter
    // carries a plain pointer; keepKeys casts back to const and only reads the set.
    ULONG filter(const Keys* keys)
    {
        return static_cast<ULONG>(WinSendMsg(cnr, CM_FILTER,
                                             keys ? MPFROMP(reinterpret_cast<void*>(keepKeys)) : 0,
                                             MPFROMP(const_cast<Keys*>(keys))));
    }
    ULONG shownCount() { return static_cast<ULONG>(WinSendMsg(cnr, CM_QUERYSHOWNCOUNT, 0, 0)); }

    // Looks at tags 1 to 5 only, and skips a tag whose record is no longer there.
    std::vector<ULONG> filteredTags()
    {
        std::vector<ULONG> tags;
        for (ULONG tag = 1; tag <= 5; ++tag)
            if (recordTagged(tag) && (recordTagged(tag)->core.flRecordAttr & CRA_FILTERED))
                tags.push_back(tag);
        return tags;
    }

    // 0 stands for no selection, which works because tags start at 1.
    ULONG selectedTag()
    {
        PRECORDCORE r = selected();
        return r ? asTest(r)->tag : 0;
    }

    // Pumps before returning, so the caller sees the selection and the notes as they are after the
    // message.
    void post(ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        WinPostMsg(cnr, msg, mp1, mp2);
        thread.pumpPending();
    }
    void key(USHORT vk) { post(WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 1), MPFROM2SHORT(0, vk)); }

    const Keys ones{1};
};

}  // namespace

TEST_F(ContainerFilter, HiddenRecordsKeepTheirPlaceInItemOrder)
{
    // The keys 1 2 1 2 1 leave tags 1, 3 and 5 shown.
    EXPECT_EQ(filter(&ones), 3u) << "the answer is the number shown";
    EXPECT_EQ(shownCount(), 3u);
    EXPECT_EQ(filteredTags(), (std::vector<ULONG>{2, 4}));
    EXPECT_EQ(tagsInItemOrder(), (std::vector<ULONG>{1, 2, 3, 4, 5})) << "a program still walks all of them";
    EXPECT_EQ(tagsByLinks(), (std::vector<ULONG>{1, 2, 3, 4, 5}));

    const Keys twos{2};
    // Records 2 and 4 were hidden until now, so they could not come back if only the shown ones
    // were asked.
    EXPECT_EQ(filter(&twos), 2u) << "a new filter is asked of every record, not of those shown";
    EXPECT_EQ(filteredTags(), (std::vector<ULONG>{1, 3, 5}));

    const Keys none;
    // An empty set is not the same as no set: the function still runs and refuses each record, so
    // 0 are shown, where a null one gives 5.
    EXPECT_EQ(filter(&none), 0u);
    EXPECT_EQ(filter(nullptr), 5u) << "no function shows them all again";
    EXPECT_TRUE(filteredTags().empty());
    EXPECT_EQ(shownCount(), 5u);
}

TEST_F(ContainerFilter, AHiddenRecordLosesTheSelectionAndCannotTakeIt)
{
    ASSERT_TRUE(
        WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(recordTagged(2)), MPFROM2SHORT(TRUE, CRA_SELECTED)));
    // Drops the note from the selection just made; the one counted below must come from the
    // filter.
    notes.clear();
    filter(&ones);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].code, CN_EMPHASIS);
    EXPECT_EQ(notes[0].record, &recordTagged(2)->core);
    EXPECT_EQ(notes[0].selectedThen, nullptr) << "the owner hears it is gone";
    EXPECT_EQ(selectedTag(), 0u);
    // Record 4 is hidden by the filter, so the request is refused and the selection stays empty.
    EXPECT_FALSE(
        WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(recordTagged(4)), MPFROM2SHORT(TRUE, CRA_SELECTED)));
    EXPECT_EQ(selectedTag(), 0u);

    // A shown selected record keeps it, and hears nothing.
    ASSERT_TRUE(
        WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(recordTagged(3)), MPFROM2SHORT(TRUE, CRA_SELECTED)));
    notes.clear();
    filter(&ones);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(selectedTag(), 3u);
}

// Rows are counted among the shown records: 1, 3, 5.
TEST_F(ContainerFilter, ClicksAndKeysReachOnlyTheShownRecords)
{
    filter(&ones);
    struct Step {
        const char* what;
        ULONG msg;  // PMM_CNRSELECT or PMM_CNROPEN with a row, or WM_CHAR with a virtual key
        ULONG arg;
        ULONG selected;  // tag afterwards
    };
    // Each step starts where the last one ended. Row 1 is tag 3 because tag 2 is hidden, and row 3
    // is already below the end, as the three shown records are rows 0 to 2.
    const Step steps[] = {
        {"a click on row 1", PMM_CNRSELECT, 1, 3},
        {"Down skips the hidden record", WM_CHAR, VK_DOWN, 5},
        {"Down on the last shown row", WM_CHAR, VK_DOWN, 5},
        {"Up", WM_CHAR, VK_UP, 3},
        {"Home", WM_CHAR, VK_HOME, 1},
        {"End", WM_CHAR, VK_END, 5},
        {"a click below the shown rows leaves it", PMM_CNRSELECT, 3, 5},
        {"a double click on row 0", PMM_CNROPEN, 0, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.msg == WM_CHAR)
            key(static_cast<USHORT>(step.arg));
        else
            post(step.msg, MPFROMLONG(step.arg), 0);
        EXPECT_EQ(selectedTag(), step.selected);
    }
    ASSERT_FALSE(notes.empty());
    // The double click comes last and reports its selection change first, so CN_ENTER is the final
    // note.
    EXPECT_EQ(notes.back().code, CN_ENTER);
    EXPECT_EQ(notes.back().record, &recordTagged(1)->core);
}

TEST_F(ContainerFilter, ARecordInsertedAfterTheFilterIsShownUntilTheNext)
{
    // With the sort set, the new record of key 2 goes behind the three of key 1. The shown rows
    // are then tags 1, 3, 5 and 6, and End lands on 6.
    setSort(byKey);
    filter(&ones);
    TestRecord* added = allocate({2}, {6});
    added->core.flRecordAttr = CRA_FILTERED;  // whatever the program left in it
    ASSERT_EQ(insert(added, 1), 6u);
    EXPECT_EQ(added->core.flRecordAttr & CRA_FILTERED, 0u);
    EXPECT_EQ(shownCount(), 4u);
    key(VK_END);
    EXPECT_EQ(selectedTag(), 6u) << "placed by the sort after the ones, and reachable";
    filter(&ones);
    EXPECT_EQ(shownCount(), 3u);
    // Key 2 is not in the set, so the second filter hides record 6 and takes the selection from
    // it.
    EXPECT_EQ(selectedTag(), 0u);
}

TEST_F(ContainerFilter, RemovingRecordsKeepsTheShownOnesInStep)
{
    filter(&ones);
    // One shown and one hidden record go together. Tags 1, 2 and 5 remain, three in all but two
    // shown, so row 1 must now be tag 5.
    PRECORDCORE gone[] = {&recordTagged(3)->core, &recordTagged(4)->core};
    ASSERT_EQ(WinSendMsg(cnr, CM_REMOVERECORD, MPFROMP(gone), MPFROM2SHORT(2, CMA_FREE)), 3u);
    EXPECT_EQ(shownCount(), 2u);
    post(PMM_CNRSELECT, MPFROMLONG(1), 0);
    EXPECT_EQ(selectedTag(), 5u);
}

class ContainerTitles : public ContainerTest {
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        first =
            static_cast<PFIELDINFO>(PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(3), 0)));
        ASSERT_NE(first, nullptr);
        // The pointers are collected in chain order before the insert, so columns[n] is the column
        // expected at place n of the view.
        for (PFIELDINFO f = first; f; f = f->pNextFieldInfo)
            columns.push_back(f);
        FIELDINFOINSERT fi{sizeof(FIELDINFOINSERT), PmCmaFieldPosition(CMA_FIRST), TRUE, 3};
        ASSERT_EQ(WinSendMsg(cnr, CM_INSERTDETAILFIELDINFO, MPFROMP(first), MPFROMP(&fi)), 3u);
    }

    PFIELDINFO query(PFIELDINFO from, USHORT command)
    {
        return static_cast<PFIELDINFO>(
            PVOIDFROMMR(WinSendMsg(cnr, CM_QUERYDETAILFIELDINFO, MPFROMP(from), MPFROMSHORT(command))));
    }

    PFIELDINFO first = nullptr;
    std::vector<PFIELDINFO> columns;
};

TEST_F(ContainerTitles, AClickOnATitleTellsTheOwnerWhichColumn)
{
    WinPostMsg(cnr, PMM_CNRTITLECLICK, MPFROMLONG(1), 0);
    // Columns count from 0, so 3 is one past the last of the three.
    WinPostMsg(cnr, PMM_CNRTITLECLICK, MPFROMLONG(3), 0);  // beyond the last column: nothing
    WinPostMsg(cnr, PMM_CNRTITLECLICK, MPFROMLONG(0), 0);
    thread.pumpPending();
    ASSERT_EQ(notes.size(), 2u);
    for (const Note& n : notes) {
        EXPECT_EQ(n.code, CN_COLUMNTITLE);
        EXPECT_EQ(n.container, cnr);
        EXPECT_EQ(n.id, kContainerId);
    }
    EXPECT_EQ(notes[0].column, columns[1]);
    EXPECT_EQ(notes[1].column, columns[0]);
}

TEST_F(ContainerTitles, TheProgramWalksTheColumnsBothWays)
{
    EXPECT_EQ(query(nullptr, CMA_FIRST), columns[0]);
    EXPECT_EQ(query(nullptr, CMA_LAST), columns[2]);
    EXPECT_EQ(query(columns[0], CMA_NEXT), columns[1]);
    EXPECT_EQ(query(columns[2], CMA_NEXT), nullptr);
    EXPECT_EQ(query(columns[1], CMA_PREV), columns[0]);
    EXPECT_EQ(query(columns[0], CMA_PREV), nullptr);
    FIELDINFO stranger{};
    // A column the container does not know gives all bits set, while running off either end gives
    // null. A caller can so tell a wrong column from the end of the walk.
    EXPECT_EQ(WinSendMsg(cnr, CM_QUERYDETAILFIELDINFO, MPFROMP(&stranger), MPFROMSHORT(CMA_NEXT)),
              ~MRESULT(0));
}
