// Records of the container: where insertion puts them (by the sort function
// or where asked), item order in both directions and along the records' own
// links, re-sorting, removal and freeing.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include "platform/pm/controls/container_state.h"
#include "tests/platform/pm/controls/container_test_fixture.h"
#include "tests/support/row_name.h"

using namespace container_testing;

namespace {

struct SortedInsertCase {
    const char* what;
    std::vector<ULONG> firstKeys;   // inserted as one batch first (tags 1, 2 ...)
    std::vector<ULONG> secondKeys;  // then these, one call (tags 101, 102 ...); empty: none
    bool secondOneByOne;            // the second keys in one call each
    std::vector<ULONG> expectedTags;
};

const SortedInsertCase kSortedInserts[] = {
    {"one batch, shuffled", {30, 10, 20}, {}, false, {2, 3, 1}},
    {"one batch, equal keys keep the batch's order", {5, 1, 5, 1, 5}, {}, false, {2, 4, 1, 3, 5}},
    {"single record between two", {10, 30}, {20}, false, {1, 101, 2}},
    {"single record before all", {10, 30}, {5}, false, {101, 1, 2}},
    {"single record after all", {10, 30}, {40}, false, {1, 2, 101}},
    {"single record equal to some goes after them", {10, 20, 20, 30}, {20}, false, {1, 2, 3, 101, 4}},
    {"second batch merged, equals after those already in",
     {10, 20, 30},
     {20, 5, 30, 20},
     false,
     {102, 1, 2, 101, 104, 3, 103}},
    {"one by one, equals in the order of insertion", {}, {7, 3, 7, 3}, true, {102, 104, 101, 103}},
};

std::vector<ULONG> tagsFrom(ULONG first, std::size_t n)
{
    std::vector<ULONG> tags(n);
    std::iota(tags.begin(), tags.end(), first);
    return tags;
}

}  // namespace

// Each row on a container of its own.
class SortedInsert : public ContainerTest, public ::testing::WithParamInterface<SortedInsertCase> { };

TEST_P(SortedInsert, TheSortFunctionPlacesInsertedRecords)
{
    const SortedInsertCase& c = GetParam();
    setSort(byKey);
    if (!c.firstKeys.empty()) {
        ASSERT_EQ(insert(allocate(c.firstKeys), c.firstKeys.size()), c.firstKeys.size());
    }
    if (c.secondOneByOne) {
        for (std::size_t i = 0; i < c.secondKeys.size(); ++i)
            ASSERT_NE(insert(allocate({c.secondKeys[i]}, {static_cast<ULONG>(101 + i)}), 1), 0u);
    } else if (!c.secondKeys.empty()) {
        ASSERT_EQ(insert(allocate(c.secondKeys, tagsFrom(101, c.secondKeys.size())), c.secondKeys.size()),
                  c.firstKeys.size() + c.secondKeys.size());
    }
    EXPECT_EQ(tagsInItemOrder(), c.expectedTags);
    EXPECT_EQ(tagsBackwards(), c.expectedTags);
    EXPECT_EQ(tagsByLinks(), c.expectedTags) << "the records' next links follow item order";
}

INSTANTIATE_TEST_SUITE_P(Rows, SortedInsert, ::testing::ValuesIn(kSortedInserts),
                         testing_support::RowNamedBy<&SortedInsertCase::what>());

TEST_F(ContainerTest, SortedInsertionCostsLogarithmicComparisonsPerRecord)
{
    setSort(byKey);
    constexpr ULONG n = 4096;
    std::vector<ULONG> keys(n);
    for (ULONG i = 0; i < n; ++i)
        keys[i] = (i * 2654435761u) % 1000;  // scattered, with many equal keys
    comparisons = 0;
    ASSERT_EQ(insert(allocate(keys), n), n);
    const double bound = 2.0 * n * std::log2(double(n));
    EXPECT_LT(comparisons, bound) << "a batch is sorted, not placed one by one";

    comparisons = 0;
    ASSERT_EQ(insert(allocate({500}), 1), n + 1);
    EXPECT_LE(comparisons, 2 * 13u) << "one record is placed by binary search";

    std::vector<ULONG> got;
    for (auto* r = static_cast<PRECORDCORE>(
             PVOIDFROMMR(WinSendMsg(cnr, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER))));
         r; r = r->preccNextRecord)
        got.push_back(asTest(r)->key);
    ASSERT_EQ(got.size(), n + 1);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
}

// Many records are made in parts on threads of their own: each still comes
// zeroed beyond its size field, once, linked to the next, and all of them go
// into the view.
TEST_F(ContainerTest, ManyRecordsComeZeroedAndLinkedOnce)
{
    constexpr ULONG n = 40000;
    auto* first = static_cast<PRECORDCORE>(
        PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCRECORD, MPFROMLONG(kExtra), MPFROMSHORT(static_cast<USHORT>(n)))));
    ASSERT_NE(first, nullptr);
    std::set<PRECORDCORE> seen;
    ULONG dirty = 0;
    for (PRECORDCORE r = first; r && seen.size() <= n; r = r->preccNextRecord) {
        seen.insert(r);
        const TestRecord* t = asTest(r);
        if (r->cb != sizeof(RECORDCORE) || r->flRecordAttr != 0 || r->pszIcon || r->pszText || r->pszName ||
            r->pszTree || t->name || t->key != 0 || t->tag != 0)
            ++dirty;
    }
    EXPECT_EQ(seen.size(), n);
    EXPECT_EQ(dirty, 0u);
    ASSERT_EQ(insert(asTest(first), n), n);
    EXPECT_EQ(tagsInItemOrder().size(), n);
}

// A batch its caller has sorted (a load) is taken as it comes: no comparison
// among its own records, and only a binary search each among those already in.
TEST_F(ContainerTest, ABatchVouchedInOrderIsPlacedWithoutComparingItsRecords)
{
    setSort(byKey);
    comparisons = 0;
    ASSERT_EQ(insertInOrder(allocate({10, 20, 20, 30}), 4), 4u);
    EXPECT_EQ(comparisons, 0u);
    EXPECT_EQ(tagsInItemOrder(), (std::vector<ULONG>{1, 2, 3, 4}));

    comparisons = 0;
    ASSERT_EQ(insertInOrder(allocate({5, 20, 40}, {101, 102, 103}), 3), 7u);
    EXPECT_LE(comparisons, 3 * 3u);
    EXPECT_EQ(tagsInItemOrder(), (std::vector<ULONG>{101, 1, 2, 3, 102, 4, 103}));
}

TEST_F(ContainerTest, WithoutSortFunctionRecordsGoWhereAsked)
{
    ASSERT_EQ(insert(allocate({0, 0}, {1, 2}), 2), 2u);
    ASSERT_EQ(insert(allocate({0}, {3}), 1, PmCmaPosition(CMA_FIRST)), 3u);
    ASSERT_EQ(insert(allocate({0}, {4}), 1, &recordTagged(1)->core), 4u);
    ASSERT_EQ(insert(allocate({0, 0}, {5, 6}), 2, PmCmaPosition(CMA_END)), 6u);
    EXPECT_EQ(tagsInItemOrder(), (std::vector<ULONG>{3, 1, 4, 2, 5, 6}));
    EXPECT_EQ(tagsByLinks(), (std::vector<ULONG>{3, 1, 4, 2, 5, 6}));
}

TEST_F(ContainerTest, AllocatedRecordsAreZeroedAndChained)
{
    auto* first = static_cast<PRECORDCORE>(
        PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCRECORD, MPFROMLONG(kExtra), MPFROMSHORT(3))));
    ASSERT_NE(first, nullptr);
    int n = 0;
    for (PRECORDCORE r = first; r; r = r->preccNextRecord, ++n) {
        EXPECT_EQ(r->cb, sizeof(RECORDCORE));
        EXPECT_EQ(r->flRecordAttr, 0u);
        EXPECT_EQ(r->pszText, nullptr);
        EXPECT_EQ(asTest(r)->name, nullptr);
        EXPECT_EQ(asTest(r)->key, 0u);
        EXPECT_EQ(asTest(r)->tag, 0u);
        // Aligned for the record's pointers, as its fields are: a record
        // lies a stride of 8-byte steps after the one before it.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r) % alignof(RECORDCORE), 0u);
    }
    EXPECT_EQ(n, 3);
    EXPECT_EQ(WinSendMsg(cnr, CM_ALLOCRECORD, MPFROMLONG(kExtra), MPFROMSHORT(0)), 0u);
}

TEST_F(ContainerTest, InsertionRefusesWhatIsNotAFreshRecordOfThisContainer)
{
    TestRecord* a = allocate({1, 2});
    ASSERT_EQ(insert(a, 2), 2u);
    EXPECT_EQ(insert(a, 1), 0u) << "already inserted";
    TestRecord* b = allocate({3}, {3});
    b->core.preccNextRecord = &b->core;  // a chain that names it twice
    EXPECT_EQ(insert(b, 2), 0u);
    b->core.preccNextRecord = nullptr;
    EXPECT_EQ(insert(b, 2), 0u) << "the chain is shorter than the count";
    EXPECT_EQ(insert(b, 1, &b->core), 0u) << "the record to insert after is not in the view";
    EXPECT_EQ(tagsInItemOrder(), (std::vector<ULONG>{1, 2}));
    EXPECT_EQ(insert(b, 1), 3u) << "a refused record stays fresh";
    EXPECT_EQ(tagsInItemOrder(), (std::vector<ULONG>{1, 2, 3}));
}

TEST_F(ContainerTest, ResortIsStableAndRewritesTheLinks)
{
    ASSERT_EQ(insert(allocate({2, 1, 2, 1, 3}), 5), 5u);
    ASSERT_TRUE(WinSendMsg(cnr, CM_SORTRECORD, reinterpret_cast<MPARAM>(&byKey), 0));
    EXPECT_EQ(tagsInItemOrder(), (std::vector<ULONG>{2, 4, 1, 3, 5}));
    EXPECT_EQ(tagsByLinks(), (std::vector<ULONG>{2, 4, 1, 3, 5}));
    ASSERT_TRUE(WinSendMsg(cnr, CM_SORTRECORD, reinterpret_cast<MPARAM>(&byKeyDescending), 0));
    EXPECT_EQ(tagsInItemOrder(), (std::vector<ULONG>{5, 1, 3, 2, 4}));
    EXPECT_EQ(tagsBackwards(), (std::vector<ULONG>{5, 1, 3, 2, 4}));
    EXPECT_EQ(WinSendMsg(cnr, CM_SORTRECORD, 0, 0), static_cast<MRESULT>(FALSE));
}

TEST_F(ContainerTest, RemovingReturnsWhatIsLeftAndFreesOnlyWhenAsked)
{
    ASSERT_EQ(insert(allocate({0, 0, 0, 0, 0}), 5), 5u);
    PRECORDCORE two[] = {&recordTagged(2)->core, &recordTagged(4)->core};
    EXPECT_EQ(WinSendMsg(cnr, CM_REMOVERECORD, MPFROMP(two), MPFROM2SHORT(2, CMA_INVALIDATE)), 3u);
    EXPECT_EQ(tagsInItemOrder(), (std::vector<ULONG>{1, 3, 5}));
    EXPECT_EQ(tagsByLinks(), (std::vector<ULONG>{1, 3, 5}));
    EXPECT_EQ(two[0]->preccNextRecord, nullptr) << "a removed record is out of the chain";

    // Not freed: the records can go in again, or be freed by the caller.
    EXPECT_EQ(insert(asTest(two[0]), 1, PmCmaPosition(CMA_FIRST)), 4u);
    EXPECT_EQ(tagsInItemOrder(), (std::vector<ULONG>{2, 1, 3, 5}));
    EXPECT_EQ(WinSendMsg(cnr, CM_FREERECORD, MPFROMP(&two[0]), MPFROMSHORT(1)), static_cast<MRESULT>(FALSE))
        << "an inserted record is not freed";
    EXPECT_EQ(WinSendMsg(cnr, CM_FREERECORD, MPFROMP(&two[1]), MPFROMSHORT(1)), static_cast<MRESULT>(TRUE));

    PRECORDCORE outside[] = {&allocate({0})->core};
    EXPECT_EQ(WinSendMsg(cnr, CM_REMOVERECORD, MPFROMP(outside), MPFROM2SHORT(1, CMA_FREE)), ~MRESULT(0))
        << "a record not in the view";
    EXPECT_EQ(tagsInItemOrder(), (std::vector<ULONG>{2, 1, 3, 5}));
    PRECORDCORE first[] = {&recordTagged(2)->core};
    EXPECT_EQ(WinSendMsg(cnr, CM_REMOVERECORD, MPFROMP(first), MPFROM2SHORT(1, CMA_FREE)), 3u);
    EXPECT_EQ(WinSendMsg(cnr, CM_REMOVERECORD, 0, MPFROM2SHORT(0, CMA_FREE)), 0u) << "0 removes them all";
    EXPECT_TRUE(tagsInItemOrder().empty());
    EXPECT_EQ(WinSendMsg(cnr, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_LAST, CMA_ITEMORDER)), 0u);
}

TEST_F(ContainerTest, QueryingAfterARecordNotInTheViewIsAnError)
{
    ASSERT_EQ(insert(allocate({0}), 1), 1u);
    TestRecord* fresh = allocate({0});
    EXPECT_EQ(WinSendMsg(cnr, CM_QUERYRECORD, MPFROMP(fresh), MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER)),
              ~MRESULT(0));
    EXPECT_EQ(
        WinSendMsg(cnr, CM_QUERYRECORD, MPFROMP(recordTagged(1)), MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER)), 0u);
    EXPECT_EQ(
        WinSendMsg(cnr, CM_QUERYRECORD, MPFROMP(recordTagged(1)), MPFROM2SHORT(CMA_PREV, CMA_ITEMORDER)), 0u);
    EXPECT_EQ(WinSendMsg(cnr, CM_INVALIDATERECORD, MPFROMP(&fresh), MPFROM2SHORT(1, 0)),
              static_cast<MRESULT>(FALSE));
    EXPECT_EQ(WinSendMsg(cnr, CM_INVALIDATERECORD, 0, MPFROM2SHORT(0, CMA_ERASE)),
              static_cast<MRESULT>(TRUE));
}

// The records of one allocation share one block of memory: each is freed by
// itself, the others stay whole, and one freed twice is refused while the
// block lives on.
TEST_F(ContainerTest, RecordsAllocatedTogetherAreFreedOneAtATime)
{
    TestRecord* first = allocate({40, 30, 20, 10});
    std::vector<PRECORDCORE> four;
    for (PRECORDCORE r = &first->core; r; r = r->preccNextRecord)
        four.push_back(r);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(WinSendMsg(cnr, CM_FREERECORD, MPFROMP(&four[1]), MPFROMSHORT(1)), static_cast<MRESULT>(TRUE));
    EXPECT_EQ(WinSendMsg(cnr, CM_FREERECORD, MPFROMP(&four[1]), MPFROMSHORT(1)), static_cast<MRESULT>(FALSE))
        << "a record freed already";
    setSort(byKey);
    four[0]->preccNextRecord = four[2];
    four[2]->preccNextRecord = four[3];
    ASSERT_EQ(insert(asTest(four[0]), 3), 3u);
    EXPECT_EQ(tagsInItemOrder(), (std::vector<ULONG>{4, 3, 1}));
    PRECORDCORE last[] = {four[3]};
    EXPECT_EQ(WinSendMsg(cnr, CM_REMOVERECORD, MPFROMP(last), MPFROM2SHORT(1, CMA_FREE)), 2u);
    EXPECT_EQ(tagsInItemOrder(), (std::vector<ULONG>{3, 1}));
    // The other two go with the container.
}

// Each record finds the allocation it came from by its address alone: with
// records of many allocations in the view, of one and of several records,
// each is known as the container's, freed once, and its allocation goes with
// its last record (the sanitizer build sees any allocation freed early or
// never); a record of another container is never taken for one of these.
TEST_F(ContainerTest, RecordsOfManyAllocationsAreEachFoundAndFreed)
{
    std::vector<PRECORDCORE> all;
    for (ULONG batch = 0; batch < 12; ++batch) {
        const std::size_t n = batch % 3 == 0 ? 1 : 5;
        std::vector<ULONG> keys(n), tags(n);
        for (std::size_t i = 0; i < n; ++i) {
            tags[i] = batch * 10 + static_cast<ULONG>(i) + 1;
            keys[i] = tags[i];
        }
        TestRecord* first = allocate(keys, tags);
        for (PRECORDCORE r = &first->core; r; r = r->preccNextRecord)
            all.push_back(r);
        ASSERT_EQ(insert(first, static_cast<ULONG>(n)), all.size());
    }
    std::vector<ULONG> expected;
    for (PRECORDCORE r : all)
        expected.push_back(asTest(r)->tag);
    EXPECT_EQ(tagsInItemOrder(), expected);

    const HWND other = WinCreateWindow(owner, WC_CONTAINER, nullptr, CCS_READONLY, 0, 0, 10, 10, owner, HWND_TOP,
                                       kContainerId + 1, nullptr, nullptr);
    ASSERT_NE(other, 0u);
    auto* foreign = static_cast<PRECORDCORE>(
        PVOIDFROMMR(WinSendMsg(other, CM_ALLOCRECORD, MPFROMLONG(kExtra), MPFROMSHORT(1))));
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(WinSendMsg(cnr, CM_QUERYRECORD, MPFROMP(foreign), MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER)),
              static_cast<MRESULT>(-1));
    EXPECT_EQ(WinSendMsg(cnr, CM_FREERECORD, MPFROMP(&foreign), MPFROMSHORT(1)), static_cast<MRESULT>(FALSE));

    // Every other record from the last on, then the rest from the first.
    for (std::size_t i = all.size(); i-- > 0;) {
        if (i % 2 == 1) {
            PRECORDCORE one[] = {all[i]};
            ASSERT_NE(WinSendMsg(cnr, CM_REMOVERECORD, MPFROMP(one), MPFROM2SHORT(1, CMA_FREE)),
                      static_cast<MRESULT>(-1));
            EXPECT_EQ(WinSendMsg(cnr, CM_FREERECORD, MPFROMP(one), MPFROMSHORT(1)), static_cast<MRESULT>(FALSE))
                << "a record freed already";
        }
    }
    std::vector<ULONG> left;
    for (std::size_t i = 0; i < all.size(); i += 2)
        left.push_back(asTest(all[i])->tag);
    EXPECT_EQ(tagsInItemOrder(), left);
    for (std::size_t i = 0; i < all.size(); i += 2) {
        PRECORDCORE one[] = {all[i]};
        ASSERT_NE(WinSendMsg(cnr, CM_REMOVERECORD, MPFROMP(one), MPFROM2SHORT(1, CMA_FREE)),
                  static_cast<MRESULT>(-1));
    }
    EXPECT_TRUE(tagsInItemOrder().empty());
    EXPECT_TRUE(pm::containerOf(cnr)->recordBlocks.empty());
    WinSendMsg(other, CM_FREERECORD, MPFROMP(&foreign), MPFROMSHORT(1));
    WinDestroyWindow(other);
}
