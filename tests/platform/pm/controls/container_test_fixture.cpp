/*
 * Drives a container through window messages and keeps what it reports to its owner. SetUp creates
 * an owner and, inside it, the container; the helpers then send messages to allocate, insert, sort
 * and walk records. Notifications come back to the static ownerProc, which finds the fixture
 * through `running` and appends to its notes. Records go from allocate to insert, and the tag
 * walks then read the resulting order in three independent ways, so tests can compare them.
 */
#include "tests/platform/pm/controls/container_test_fixture.h"

namespace container_testing {

ULONG comparisons = 0;

namespace {
// A window procedure has no `this`, so one fixture at a time is reachable here; while it is null,
// ownerProc leaves WM_CONTROL to the default procedure.
ContainerTest* running = nullptr;  // the fixture whose owner window records
constexpr PCSZ kOwnerClass = "ContainerTestOwner";
}  // namespace

SHORT byKey(PRECORDCORE a, PRECORDCORE b, PVOID)
{
    ++comparisons;
    ULONG ka = asTest(a)->key;
    ULONG kb = asTest(b)->key;
    // Compared and not subtracted, since a ULONG difference need not fit a SHORT: 65536 - 0 would
    // be cut to 0 and look equal.
    return ka < kb ? -1 : ka > kb ? 1 : 0;
}

// byKey yields -1, 0 or 1, so negation cannot overflow and equal keys stay equal; the call is
// counted there too.
SHORT byKeyDescending(PRECORDCORE a, PRECORDCORE b, PVOID user)
{
    return static_cast<SHORT>(-byKey(a, b, user));
}

std::ostream& operator<<(std::ostream& out, const Note& n)
{
    return out << "{cnr " << n.container << ", id " << n.id << ", code " << n.code << ", record "
               << static_cast<const void*>(n.record) << ", detail " << n.detail << ", selected then "
               << static_cast<const void*>(n.selectedThen) << "}";
}

MRESULT ContainerTest::ownerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CONTROL && running) {
        const USHORT code = SHORT2FROMMP(mp1);
        Note note{0, SHORT1FROMMP(mp1), code, nullptr, 0, nullptr};
        // mp2 points to a different structure for each code, so the code must be known before the
        // cast.
        if (code == CN_EMPHASIS) {
            auto* data = static_cast<NOTIFYRECORDEMPHASIS*>(PVOIDFROMMP(mp2));
            note.container = data->hwndCnr;
            note.record = data->pRecord;
            note.detail = data->fEmphasisMask;
        } else if (code == CN_ENTER) {
            auto* data = static_cast<NOTIFYRECORDENTER*>(PVOIDFROMMP(mp2));
            note.container = data->hwndCnr;
            note.record = data->pRecord;
            note.detail = data->fKey;
        } else if (code == CN_COLUMNTITLE) {
            auto* data = static_cast<NOTIFYCOLUMNTITLE*>(PVOIDFROMMP(mp2));
            note.container = data->hwndCnr;
            note.column = data->pFieldInfo;
        }
        // Sent from inside the notification, so the answer shows the selection as it stands at
        // that moment, which may differ once the container has finished. It needs note.container,
        // hence its place after the branches.
        note.selectedThen = static_cast<PRECORDCORE>(
            PVOIDFROMMR(WinSendMsg(note.container, CM_QUERYRECORDEMPHASIS, MPFROMP(PmCmaPosition(CMA_FIRST)),
                                   MPFROMSHORT(CRA_SELECTED))));
        running->notes.push_back(note);
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void ContainerTest::SetUp()
{
    // Set before any window exists, so a notification sent during creation is noted too.
    running = this;
    comparisons = 0;
    ASSERT_TRUE(WinRegisterClass(thread.hab(), kOwnerClass, &ContainerTest::ownerProc, 0, 0));
    owner =
        WinCreateWindow(HWND_OBJECT, kOwnerClass, "", 0, 0, 0, 600, 300, 0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(owner, 0u);
    cnr = WinCreateWindow(owner, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_READONLY, 0, 0, 0, 0, owner,
                          HWND_TOP, kContainerId, nullptr, nullptr);
    ASSERT_NE(cnr, 0u);
    // The container is created with no size and gets it here; with SWP_SIZE alone the position and
    // z-order arguments are ignored.
    ASSERT_TRUE(WinSetWindowPos(cnr, 0, 0, 0, 600, 300, SWP_SIZE));
}

void ContainerTest::TearDown()
{
    // Done while `running` is still set, so notifications sent during destruction reach a live
    // fixture.
    WinDestroyWindow(owner);  // takes the container and every record it holds
    running = nullptr;
}

TestRecord* ContainerTest::allocate(const std::vector<ULONG>& keys, std::vector<ULONG> tags)
{
    // The count travels as a USHORT, so a batch may have at most 65535 keys.
    auto* first = asTest(static_cast<PRECORDCORE>(PVOIDFROMMR(
        WinSendMsg(cnr, CM_ALLOCRECORD, MPFROMLONG(kExtra), MPFROMSHORT(static_cast<USHORT>(keys.size()))))));
    // An empty `keys` ends here, as the container answers 0 to a request for no records.
    if (!first)
        return nullptr;
    TestRecord* r = first;
    for (std::size_t i = 0; i < keys.size(); ++i, r = asTest(r->core.preccNextRecord)) {
        r->key = keys[i];
        // Missing tags are filled in by position: three keys with tags {9} get 9, 2, 3.
        r->tag = i < tags.size() ? tags[i] : static_cast<ULONG>(i + 1);
    }
    return first;
}

// Returns the number of records in the view afterwards, not the number added: two more after two
// give 4. A refused batch gives 0. `order` is a CMA_ position or the record to insert after, and
// counts when no sort function is set.
ULONG ContainerTest::insert(TestRecord* first, ULONG count, PRECORDCORE order)
{
    RECORDINSERT ri{};
    ri.cb = sizeof ri;
    ri.pRecordOrder = order;
    ri.pRecordParent = nullptr;
    ri.fInvalidateRecord = TRUE;
    ri.zOrder = CMA_TOP;
    ri.cRecordsInsert = count;
    return LONGFROMMR(WinSendMsg(cnr, CM_INSERTRECORD, MPFROMP(first), MPFROMP(&ri)));
}

ULONG ContainerTest::insertInOrder(TestRecord* first, ULONG count)
{
    RECORDINSERT ri{};
    ri.cb = sizeof ri;
    ri.pRecordOrder = PmCmaPosition(CMA_END);
    ri.fInvalidateRecord = TRUE;
    ri.zOrder = CMA_TOP;
    ri.cRecordsInsert = count;
    // The one real difference from insert: the batch's own order is taken without comparing its
    // records, so they must already follow the sort function.
    ri.fInOrder = TRUE;
    return LONGFROMMR(WinSendMsg(cnr, CM_INSERTRECORD, MPFROMP(first), MPFROMP(&ri)));
}

void ContainerTest::setSort(PFNCNRSORT sort)
{
    CNRINFO info{};
    info.cb = sizeof info;
    info.pSortRecord = sort;
    // The mask names the sort function alone, so the zeros elsewhere in `info` change nothing.
    ASSERT_TRUE(WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_PSORTRECORD)));
}

std::vector<ULONG> ContainerTest::tagsInItemOrder()
{
    std::vector<ULONG> tags;
    auto* r = static_cast<PRECORDCORE>(
        PVOIDFROMMR(WinSendMsg(cnr, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER))));
    // The error value is no record and must be caught before asTest reads through it. The cap ends
    // a walk that runs in a circle.
    while (r && r != CNR_ERROR_RECORD && tags.size() < 100000) {
        tags.push_back(asTest(r)->tag);
        r = static_cast<PRECORDCORE>(
            PVOIDFROMMR(WinSendMsg(cnr, CM_QUERYRECORD, MPFROMP(r), MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER))));
    }
    EXPECT_NE(r, CNR_ERROR_RECORD);
    return tags;
}

std::vector<ULONG> ContainerTest::tagsBackwards()
{
    std::vector<ULONG> tags;
    auto* r = static_cast<PRECORDCORE>(
        PVOIDFROMMR(WinSendMsg(cnr, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_LAST, CMA_ITEMORDER))));
    while (r && r != CNR_ERROR_RECORD && tags.size() < 100000) {
        // Each tag goes in front, so a visit of 3, 2, 1 yields {1, 2, 3}, comparable with the
        // forward walks.
        tags.insert(tags.begin(), asTest(r)->tag);
        r = static_cast<PRECORDCORE>(
            PVOIDFROMMR(WinSendMsg(cnr, CM_QUERYRECORD, MPFROMP(r), MPFROM2SHORT(CMA_PREV, CMA_ITEMORDER))));
    }
    EXPECT_NE(r, CNR_ERROR_RECORD);
    return tags;
}

std::vector<ULONG> ContainerTest::tagsByLinks()
{
    std::vector<ULONG> tags;
    auto* r = static_cast<PRECORDCORE>(
        PVOIDFROMMR(WinSendMsg(cnr, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER))));
    // The container is asked for the first record only; a link left stale by an insertion or
    // removal shows up here.
    for (; r && tags.size() < 100000; r = r->preccNextRecord)
        tags.push_back(asTest(r)->tag);
    return tags;
}

// Gives the first match along the links, or null, so callers that dereference it must know the tag
// is in the view.
TestRecord* ContainerTest::recordTagged(ULONG tag)
{
    auto* r = static_cast<PRECORDCORE>(
        PVOIDFROMMR(WinSendMsg(cnr, CM_QUERYRECORD, 0, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER))));
    for (; r; r = r->preccNextRecord)
        if (asTest(r)->tag == tag)
            return asTest(r);
    return nullptr;
}

// Null when no record is selected.
PRECORDCORE ContainerTest::selected()
{
    return static_cast<PRECORDCORE>(PVOIDFROMMR(WinSendMsg(
        cnr, CM_QUERYRECORDEMPHASIS, MPFROMP(PmCmaPosition(CMA_FIRST)), MPFROMSHORT(CRA_SELECTED))));
}

}  // namespace container_testing
