// Event semaphores: the post count through posts, resets and queries, as the
// copy dialog and the workers use it.
#include <gtest/gtest.h>

#include <thread>

#include "platform/dos/dos.h"

namespace {

// A table of steps runs in order against one event semaphore, so the count a row expects depends
// on the rows before it. A second test covers the initial state, a post made by another thread,
// and a name, which is refused.
enum class Step {
    Post,
    Reset,
    Query
};

struct Row {
    Step step;
    APIRET result;
    ULONG count;  // the count the step reports (reset: before; query: now), or after a post
};

}  // namespace

TEST(EventSemaphores, PostResetAndQueryCountAsTheTableSays)
{
    HEV hev = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &hev, DC_SEM_SHARED, FALSE), NO_ERROR);
    const Row rows[] = {
        {Step::Query, NO_ERROR, 0}, {Step::Reset, ERROR_ALREADY_RESET, 0},
        {Step::Post, NO_ERROR, 1},  {Step::Post, ERROR_ALREADY_POSTED, 2},
        {Step::Query, NO_ERROR, 2}, {Step::Reset, NO_ERROR, 2},
        {Step::Query, NO_ERROR, 0},
    };
    for (const Row& row : rows) {
        // The trace gives the row's index, because the same step and result can occur at several
        // places in the table.
        SCOPED_TRACE(static_cast<int>(&row - rows));
        // 99 is no count in the table, so a call that leaves the count unwritten fails the
        // comparison, even when it returns ERROR_ALREADY_RESET.
        ULONG count = 99;
        switch (row.step) {
        case Step::Post:
            EXPECT_EQ(DosPostEventSem(hev), row.result);
            // A post reports no count, so it is read back with a query: the second post returns
            // ERROR_ALREADY_POSTED and still raises the count from 1 to 2.
            DosQueryEventSem(hev, &count);
            break;
        case Step::Reset:
            EXPECT_EQ(DosResetEventSem(hev, &count), row.result);
            break;
        case Step::Query:
            EXPECT_EQ(DosQueryEventSem(hev, &count), row.result);
            break;
        }
        EXPECT_EQ(count, row.count);
    }
    EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
    ULONG count;
    EXPECT_EQ(DosQueryEventSem(hev, &count), ERROR_INVALID_HANDLE);
}

TEST(EventSemaphores, CreatedPostedAPostFromAnotherThreadIsSeenAndNamesAreNotProvided)
{
    HEV posted = 0, reset = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &posted, 0, TRUE), NO_ERROR);
    ASSERT_EQ(DosCreateEventSem(nullptr, &reset, 0, FALSE), NO_ERROR);
    EXPECT_NE(posted, reset);
    ULONG count = 0;
    DosQueryEventSem(posted, &count);
    EXPECT_EQ(count, 1u);

    // The join completes the post before the query, so the count does not depend on timing.
    std::thread([&] { DosPostEventSem(reset); }).join();
    DosQueryEventSem(reset, &count);
    EXPECT_EQ(count, 1u);

    HEV named = 0;
    EXPECT_EQ(DosCreateEventSem("\\SEM32\\STOP", &named, 0, FALSE), ERROR_NOT_SUPPORTED);
    DosCloseEventSem(posted);
    DosCloseEventSem(reset);
}
