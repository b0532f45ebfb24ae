/*
 * Answers requests from what the kernel reports of the block device: capacity and sector size
 * select a standard format, and the disk sequence number shows whether the medium was exchanged.
 * Opening forgets the geometry and queryParameters() fills it in again. The last sequence number
 * outlives a close, so a change between two opens is noticed.
 */
#include "platform/dos/drives/usb_floppy_drive.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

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
    // The medium may have been exchanged while the drive was closed, so the former geometry must
    // not carry over.
    geometry_.reset();
    return device_.open(path_);
}

void UsbFloppyDrive::close()
{
    if (!device_.isOpen())
        return;
    // The medium this open worked on is the one the next question compares with.
    if (std::optional<std::uint64_t> sequence = diskSequence())
        lastSequence_ = sequence;
    // Closed only after the number is read: diskSequence() would otherwise reopen the path and
    // might record a newly inserted disk as already seen.
    device_.close();
}

APIRET UsbFloppyDrive::queryParameters(BIOSPARAMETERBLOCK& bpb)
{
    std::uint64_t bytes = 0;
    int sectorSize = 0;
    if (ioctl(device_.fd(), BLKGETSIZE64, &bytes) != 0 || ioctl(device_.fd(), BLKSSZGET, &sectorSize) != 0)
        return resultFromErrno(errno, DiskOperation::QueryParameters);
    if (bytes == 0)
        return ERROR_NOT_READY;  // the kernel reports no medium as no capacity
    // 1474560 bytes in 512-byte sectors is 1440 KiB, the 1.44M format; the same capacity in other
    // sectors matches none.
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

// The kernel looks for a media change whenever the device is opened, so a
// closed drive is opened for the look.
std::optional<std::uint64_t> UsbFloppyDrive::diskSequence()
{
    const bool open = device_.isOpen();
    // O_NONBLOCK lets the device open even with no medium in it. A descriptor opened here is
    // closed again below; the session's own stays open.
    const int fd = open ? device_.fd() : ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::uint64_t sequence = 0;
    const bool answered = ioctl(fd, BLKGETDISKSEQ, &sequence) == 0;
    if (!open)
        ::close(fd);
    if (!answered)
        return std::nullopt;
    return sequence;
}

MediumChange UsbFloppyDrive::queryMediumChange()
{
    const std::optional<std::uint64_t> now = diskSequence();
    if (!now)
        return MediumChange::CannotTell;
    // Asking uses up the change: with 7 remembered and 8 read the answer is Changed, and the next
    // question compares 8 with 8.
    const bool changed = !lastSequence_ || *lastSequence_ != *now;
    lastSequence_ = now;
    return changed ? MediumChange::Changed : MediumChange::NotChanged;
}

std::string UsbFloppyDrive::describe() const
{
    return "usb " + path_;
}

}  // namespace dos::drives
