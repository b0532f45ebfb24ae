// A container in details view with an owner that records its notifications,
// and records of a small test layout: a name and a key to sort by.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <vector>

#include "platform/pm/container.h"
#include "platform/pm/win.h"
#include "tests/support/pm_thread.h"
#include "tests/support/watchdog.h"

namespace container_testing {

struct TestRecord {
    RECORDCORE core;
    PSZ name;   // a text column
    ULONG key;  // what byKey sorts by; also a number column
    ULONG tag;  // tells records apart when their keys are equal
};
constexpr ULONG kExtra = sizeof(TestRecord) - sizeof(RECORDCORE);

inline TestRecord* asTest(PRECORDCORE record)
{
    return reinterpret_cast<TestRecord*>(record);
}

// Counts its calls, so a test can see how much work a placement took.
extern ULONG comparisons;
SHORT byKey(PRECORDCORE a, PRECORDCORE b, PVOID user);
SHORT byKeyDescending(PRECORDCORE a, PRECORDCORE b, PVOID user);

// One notification as the owner heard it.
struct Note {
    HWND container;               // hwndCnr of the notification data
    USHORT id;                    // control id in mp1
    USHORT code;                  // CN_EMPHASIS, CN_ENTER or CN_COLUMNTITLE
    PRECORDCORE record;           // the record reported
    ULONG detail;                 // CN_EMPHASIS: the changed mask; CN_ENTER: fKey
    PRECORDCORE selectedThen;     // what CM_QUERYRECORDEMPHASIS answered inside the notification
    PFIELDINFO column = nullptr;  // CN_COLUMNTITLE: the column whose title was clicked
    bool operator==(const Note&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Note& note);

constexpr USHORT kContainerId = 3000;

class ContainerTest : public ::testing::Test {
protected:
    testing_support::Watchdog watchdog{std::chrono::seconds(30), "container test"};
    testing_support::PmThread thread;
    HWND owner = 0;
    HWND cnr = 0;
    std::vector<Note> notes;

    void SetUp() override;
    void TearDown() override;

    // n fresh records, keys and tags as given (tags default to 1, 2, 3 ...).
    TestRecord* allocate(const std::vector<ULONG>& keys, std::vector<ULONG> tags = {});
    ULONG insert(TestRecord* first, ULONG count, PRECORDCORE order = PmCmaPosition(CMA_END));
    // Inserts a batch its caller vouches is in the sort function's order (fInOrder).
    ULONG insertInOrder(TestRecord* first, ULONG count);
    void setSort(PFNCNRSORT sort);

    // Tags of the container's records walked with CM_QUERYRECORD.
    std::vector<ULONG> tagsInItemOrder();
    // Tags walked backwards from CMA_LAST with CMA_PREV.
    std::vector<ULONG> tagsBackwards();
    // Tags walked along the records' own next links from the first.
    std::vector<ULONG> tagsByLinks();
    TestRecord* recordTagged(ULONG tag);
    PRECORDCORE selected();

private:
    static MRESULT ownerProc(HWND, ULONG, MPARAM, MPARAM);
};

}  // namespace container_testing
