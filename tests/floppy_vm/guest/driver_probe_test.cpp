// The emulated controller and Linux's floppy driver underneath everything
// else: if these fail, the drive back end's tests cannot mean anything.
#include <fcntl.h>
#include <linux/fd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(DriverProbe, HighDensityMediumInFirstDrive)
{
    int fd = open("/dev/fd0", O_RDONLY);
    ASSERT_GE(fd, 0) << "open /dev/fd0: " << strerror(errno);
    floppy_struct geometry{};
    ASSERT_EQ(ioctl(fd, FDGETPRM, &geometry), 0) << strerror(errno);
    EXPECT_EQ(geometry.size, 2880u);
    EXPECT_EQ(geometry.sect, 18u);
    EXPECT_EQ(geometry.head, 2u);
    EXPECT_EQ(geometry.track, 80u);
    close(fd);
}

}  // namespace
