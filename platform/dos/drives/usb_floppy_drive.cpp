/*
 * Serves a USB diskette as a block device whose geometry is worked out from its capacity.
 * queryParameters fills geometry_ once the capacity is recognised, and open() clears it again.
 * Formatting is refused outright.
 */
#include "platform/dos/drives/usb_floppy_drive.h"

#include <linux/fs.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstdint>

#include "platform/dos/drives/standard_formats.h"

namespace dos::drives {

namespace {

constexpr int SectorBytes = 512;

}  // namespace

UsbFloppyDrive::UsbFloppyDrive(std::string devicePath) : BlockDeviceDrive(std::move(devicePath))
{
}

APIRET UsbFloppyDrive::open()
{
    // The disk may differ from the one of an earlier session, so the old geometry must not be
    // carried over.
    geometry_.reset();
    return device_.open(path_);
}

void UsbFloppyDrive::close()
{
    device_.close();
}

APIRET UsbFloppyDrive::queryParameters(BIOSPARAMETERBLOCK& bpb)
{
    std::uint64_t bytes = 0;
    int sectorSize = 0;
    // The second call is skipped when the first fails, so errno belongs to the call that failed.
    if (ioctl(device_.fd(), BLKGETSIZE64, &bytes) != 0 || ioctl(device_.fd(), BLKSSZGET, &sectorSize) != 0)
        return resultFromErrno(errno, DiskOperation::QueryParameters);
    if (bytes == 0)
        return ERROR_NOT_READY;  // the kernel reports no medium as no capacity
    // Other sector sizes are refused even when the capacity would fit a format.
    const StandardFormat* format = sectorSize == SectorBytes ? formatOfSize(bytes) : nullptr;
    if (!format)
        return ERROR_NOT_DOS_DISK;
    bpb = ParameterBlockOf(*format);
    geometry_ = geometryOf(bpb);
    return NO_ERROR;
}

APIRET UsbFloppyDrive::setParameters(const BIOSPARAMETERBLOCK& bpb)
{
    Geometry g;
    if (APIRET rc = sessionGeometry(g))
        return rc;
    return geometryOf(bpb) == g ? NO_ERROR : ERROR_NOT_SUPPORTED;
}

APIRET UsbFloppyDrive::formatTrack(const FormatRequest&)
{
    return ERROR_NOT_SUPPORTED;
}

std::string UsbFloppyDrive::describe() const
{
    return "usb " + path_;
}

}  // namespace dos::drives
