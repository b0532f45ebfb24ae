// One writer per file: the lock is held until given up, a second taker is
// told, two links to one file share one lock, and a lock file that a crash
// left behind is no lock at all.
#include "platform/base/instance_lock.h"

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
    base::InstanceLock first, second;
    ASSERT_EQ(base::lockInstance(first, file), base::LockOutcome::Held);
    EXPECT_TRUE(fs::exists(file + ".lock"));
    EXPECT_EQ(base::lockInstance(second, file), base::LockOutcome::HeldByOther);
    base::unlockInstance(first);
    EXPECT_FALSE(fs::exists(file + ".lock")) << "given up, the lock file goes";
    EXPECT_EQ(base::lockInstance(second, file), base::LockOutcome::Held);
}

TEST_F(InstanceLockTest, TwoLinksToOneFileShareItsLock)
{
    fs::create_symlink("PIRATE.DAT", root / "one");
    fs::create_symlink(root / "one", root / "two");
    base::InstanceLock first, second;
    ASSERT_EQ(base::lockInstance(first, (root / "two").string()), base::LockOutcome::Held);
    EXPECT_EQ(base::lockInstance(second, file), base::LockOutcome::HeldByOther);
    EXPECT_TRUE(fs::exists(file + ".lock"));
}

// A process that dies holding the lock leaves its lock file but no lock.
TEST_F(InstanceLockTest, ALockFileADeadProcessLeftIsTaken)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        base::InstanceLock held;
        _exit(base::lockInstance(held, file) == base::LockOutcome::Held ? 0 : 1);  // no unlock: a crash
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(file + ".lock"));
    base::InstanceLock after;
    EXPECT_EQ(base::lockInstance(after, file), base::LockOutcome::Held);
}

TEST_F(InstanceLockTest, AMissingFileIsLockedBesideWhereItWillBe)
{
    base::InstanceLock lock;
    EXPECT_EQ(base::lockInstance(lock, (root / "NEW.DAT").string()), base::LockOutcome::Held);
    EXPECT_TRUE(fs::exists(root / "NEW.DAT.lock"));
    EXPECT_FALSE(fs::exists(root / "NEW.DAT"));
}

}  // namespace
