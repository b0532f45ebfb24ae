// The guest's entry: runs the tests the filter selects and fails when the
// filter selects none, so a boot that lost its filter cannot pass. Started
// with --hold-drive it is instead the other process that holds a drive.
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "tests/floppy_vm/guest/drive_holder.h"

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--hold-drive") == 0)
        return floppy_vm::HoldDriveUntilReleased(argv[2]);
    testing::InitGoogleTest(&argc, argv);
    int failed = RUN_ALL_TESTS();
    if (testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::printf("floppy_vm_guest: the filter selects no test\n");
        return 1;
    }
    return failed;
}
