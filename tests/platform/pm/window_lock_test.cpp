// The window lock knows which thread holds it, through nesting, so the layer
// can tell a call out of itself made with the lock held.
#include <gtest/gtest.h>

#include <thread>

#include "platform/pm/window_record.h"

namespace {

using pm::windowLock;
using pm::WindowLockGuard;

TEST(WindowLock, IsHeldOnlyByTheThreadThatTookItUntilTheLastRelease)
{
    EXPECT_FALSE(windowLock().heldByThisThread());
    {
        WindowLockGuard outer(windowLock());
        EXPECT_TRUE(windowLock().heldByThisThread());
        {
            WindowLockGuard inner(windowLock());
            EXPECT_TRUE(windowLock().heldByThisThread());
        }
        EXPECT_TRUE(windowLock().heldByThisThread());  // still the outer guard's
        bool heldElsewhere = true;
        std::thread other([&] { heldElsewhere = windowLock().heldByThisThread(); });
        other.join();
        EXPECT_FALSE(heldElsewhere);
    }
    EXPECT_FALSE(windowLock().heldByThisThread());
}

TEST(WindowLock, AFailedTryLockDoesNotCountAsHeld)
{
    WindowLockGuard held(windowLock());
    bool took = true;
    bool heldAfter = true;
    std::thread other([&] {
        took = windowLock().try_lock();
        heldAfter = windowLock().heldByThisThread();
        if (took)
            windowLock().unlock();
    });
    other.join();
    EXPECT_FALSE(took);
    EXPECT_FALSE(heldAfter);
}

}  // namespace
