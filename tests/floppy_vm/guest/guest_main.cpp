// The guest's entry: runs the tests the filter selects and fails when the
// filter selects none, so a boot that lost its filter cannot pass.
#include <cstdio>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    int failed = RUN_ALL_TESTS();
    if (testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::printf("floppy_vm_guest: the filter selects no test\n");
        return 1;
    }
    return failed;
}
