// Fails the test run when the window layer called out of itself with the
// window lock held (a window procedure, the drawing back end, program code):
// the breach that could deadlock two threads, caught even when it did not.
// ctest runs every test in a process of its own, so the failure names it.
#include <gtest/gtest.h>

#include "platform/pm/window_record.h"

namespace {

class LockRuleCheck : public ::testing::Environment {
public:
    void TearDown() override
    {
        EXPECT_EQ(pm::windowLockBreaches(), 0u) << "calls made with the window lock held; stderr says where";
    }
};

::testing::Environment* const lockRuleCheck = ::testing::AddGlobalTestEnvironment(new LockRuleCheck);

}  // namespace
