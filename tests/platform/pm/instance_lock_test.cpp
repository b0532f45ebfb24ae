// One writer per file: the lock is held until given up, a second taker is
// told, two links to one file share one lock, and a lock file that a crash
// left behind is no lock at all.
#include "platform/pm/instance_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "brinekeg-lock-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        file = (root / "PIRATE.DAT").string();
        std::ofstream(file) << "catalogue";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
    std::string file;
};

TEST_F(InstanceLockTest, ASecondTakerIsToldUntilTheFirstGivesItUp)
{
    pm::InstanceLock first, second;
    ASSERT_EQ(pm::lockInstance(first, file), pm::LockOutcome::Held);
    EXPECT_TRUE(fs::exists(file + ".lock"));
    EXPECT_EQ(pm::lockInstance(second, file), pm::LockOutcome::HeldByOther);
    pm::unlockInstance(first);
    EXPECT_FALSE(fs::exists(file + ".lock")) << "given up, the lock file goes";
    EXPECT_EQ(pm::lockInstance(second, file), pm::LockOutcome::Held);
}

TEST_F(InstanceLockTest, TwoLinksToOneFileShareItsLock)
{
    fs::create_symlink("PIRATE.DAT", root / "one");
    fs::create_symlink(root / "one", root / "two");
    pm::InstanceLock first, second;
    ASSERT_EQ(pm::lockInstance(first, (root / "two").string()), pm::LockOutcome::Held);
    EXPECT_EQ(pm::lockInstance(second, file), pm::LockOutcome::HeldByOther);
    EXPECT_TRUE(fs::exists(file + ".lock"));
}

// A process that dies holding the lock leaves its lock file but no lock.
TEST_F(InstanceLockTest, ALockFileADeadProcessLeftIsTaken)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pm::InstanceLock held;
        _exit(pm::lockInstance(held, file) == pm::LockOutcome::Held ? 0 : 1);  // no unlock: a crash
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(file + ".lock"));
    pm::InstanceLock after;
    EXPECT_EQ(pm::lockInstance(after, file), pm::LockOutcome::Held);
}

TEST_F(InstanceLockTest, AMissingFileIsLockedBesideWhereItWillBe)
{
    pm::InstanceLock lock;
    EXPECT_EQ(pm::lockInstance(lock, (root / "NEW.DAT").string()), pm::LockOutcome::Held);
    EXPECT_TRUE(fs::exists(root / "NEW.DAT.lock"));
    EXPECT_FALSE(fs::exists(root / "NEW.DAT"));
}

}  // namespace
