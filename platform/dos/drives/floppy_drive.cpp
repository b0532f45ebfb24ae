#include "platform/dos/drives/floppy_drive.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/dos/drives/floppy_boot_geometry.h"

namespace dos::drives {

namespace {

constexpr ULONG FirstSectorBytes = 512;
// O_RDWR | O_WRONLY: neither reads nor writes, but the ioctls of a writer
// (the kernel's "ioctl-only write access").
constexpr int IoctlOnlyAccess = O_RDWR | O_WRONLY;

}  // namespace

FloppyDrive::FloppyDrive(std::string devicePath) : BlockDeviceDrive(std::move(devicePath))
{
}

APIRET FloppyDrive::open()
{
    if (APIRET rc = device_.open(path_))
        return rc;
    floppy_drive_name name = {};
    kind_ = ioctl(device_.fd(), FDGETDRVTYP, name) == 0
                ? floppyDriveKindFromName(std::string_view(name, strnlen(name, sizeof name)))
                : FloppyDriveKind::ThreeHalfHD;
    geometry_.reset();
    formatting_ = false;
    return NO_ERROR;
}

void FloppyDrive::close()
{
    if (!device_.isOpen())
        return;
    if (formatting_)
        ioctl(device_.fd(), FDFMTEND);
    formatting_ = false;
    // The disk this open worked on is the one the next question compares with.
    if (std::optional<int> generation = driverGeneration())
        lastGeneration_ = generation;
    device_.close();
}

APIRET FloppyDrive::driverGeometry(floppy_struct& floppy)
{
    if (ioctl(device_.fd(), FDGETPRM, &floppy) != 0) {
        // The driver finds a disk's format on its first read; until then it
        // knows none. One read of the first sector, and ask again.
        if (errno != ENODEV)
            return resultFromErrno(errno, DiskOperation::QueryParameters);
        runs_.assign(1, ByteRun{0, 0, FirstSectorBytes});
        device_.readRuns(runs_, nullptr, DiskOperation::QueryParameters);
        if (ioctl(device_.fd(), FDGETPRM, &floppy) != 0)
            return resultFromErrno(errno, DiskOperation::QueryParameters);
    }
    if (floppy.sect == 0 || floppy.head == 0 || floppy.track == 0)
        return ERROR_SECTOR_NOT_FOUND;  // nothing found on the disk: unformatted
    return NO_ERROR;
}

APIRET FloppyDrive::readBootSector(USHORT bytesPerSector, std::vector<BYTE>& sector)
{
    sector.assign(bytesPerSector, 0);
    runs_.assign(1, ByteRun{0, 0, bytesPerSector});
    return device_.readRuns(runs_, sector.data(), DiskOperation::Read);
}

APIRET FloppyDrive::queryParameters(BIOSPARAMETERBLOCK& bpb)
{
    // The driver's guess, from the first sector alone.
    floppy_struct floppy = {};
    if (APIRET rc = driverGeometry(floppy))
        return rc;
    const BIOSPARAMETERBLOCK guessed = parameterBlockFromFloppy(floppy);
    // What the disk says of itself.
    std::vector<BYTE> sector;
    if (APIRET rc = readBootSector(guessed.bytesPerSector, sector))
        return rc;
    const BootSectorGeometry named = geometryNamedByBootSector(sector, kind_);
    // The geometry of the whole disk, or the disk refused.
    switch (named.verdict) {
    case BootSectorVerdict::NamesNone:
        bpb = guessed;
        break;
    case BootSectorVerdict::BeyondTheDrive:
        std::fprintf(stderr,
                     "brinekeg: %s: the disk's boot sector names %s, which this drive cannot hold; "
                     "the disk is refused\n",
                     describe().c_str(), describeGeometry(geometryOf(named.bpb)).c_str());
        return ERROR_NOT_DOS_DISK;
    case BootSectorVerdict::Holdable:
        if (APIRET rc = adoptNamedGeometry(named.bpb, guessed))
            return rc;
        bpb = named.bpb;
        break;
    }
    geometry_ = geometryOf(bpb);
    return NO_ERROR;
}

APIRET FloppyDrive::adoptNamedGeometry(const BIOSPARAMETERBLOCK& named, const BIOSPARAMETERBLOCK& guessed)
{
    const Geometry g = geometryOf(named);
    if (g == geometryOf(guessed))
        return NO_ERROR;  // the driver guessed right
    floppy_struct floppy;
    if (APIRET rc = floppyFromParameterBlock(named, kind_, floppy))
        return rc;
    if (writerIoctl(FDSETPRM, &floppy) != 0)
        return resultFromErrno(errno, DiskOperation::QueryParameters);
    if (APIRET rc = confirmGeometry(g)) {
        writerIoctl(FDCLRPRM, nullptr);  // the driver guesses afresh next time
        std::fprintf(stderr,
                     "brinekeg: %s: the disk's boot sector names %s, but the disk does not bear it out; "
                     "the disk is refused\n",
                     describe().c_str(), describeGeometry(g).c_str());
        return rc;
    }
    return NO_ERROR;
}

// The last sector of the first track and of the last track: where a disk
// that only claims a longer track or more cylinders ends early.
APIRET FloppyDrive::confirmGeometry(const Geometry& g)
{
    const std::uint64_t lastSector = std::uint64_t{g.sectorsPerTrack - 1u} * g.bytesPerSector;
    const std::uint64_t lastTrack =
        g.trackOffset(static_cast<USHORT>(g.cylinders - 1), static_cast<USHORT>(g.heads - 1));
    for (std::uint64_t offset : {lastSector, lastTrack + lastSector}) {
        runs_.assign(1, ByteRun{offset, 0, g.bytesPerSector});
        if (device_.readRuns(runs_, nullptr, DiskOperation::Read) != NO_ERROR)
            return ERROR_SECTOR_NOT_FOUND;
    }
    return NO_ERROR;
}

int FloppyDrive::writerIoctl(unsigned long request, void* argument)
{
    if (!device_.writeProtected())
        return ioctl(device_.fd(), request, argument);
    const int fd = ::open(path_.c_str(), IoctlOnlyAccess | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int result = ioctl(fd, request, argument);
    const int error = errno;
    ::close(fd);
    errno = error;
    return result;
}

APIRET FloppyDrive::setParameters(const BIOSPARAMETERBLOCK& bpb)
{
    if (device_.writeProtected())
        return ERROR_WRITE_PROTECT;
    floppy_struct floppy;
    if (APIRET rc = floppyFromParameterBlock(bpb, kind_, floppy))
        return rc;
    if (ioctl(device_.fd(), FDSETPRM, &floppy) != 0)
        return resultFromErrno(errno, DiskOperation::SetParameters);
    // Recorded only once the driver has accepted the format, so a refusal leaves the earlier
    // geometry in place.
    geometry_ = geometryOf(bpb);
    return NO_ERROR;
}

APIRET FloppyDrive::formatTrack(const FormatRequest& request)
{
    if (device_.writeProtected())
        return ERROR_WRITE_PROTECT;
    Geometry g;
    if (APIRET rc = checkFormat(request, g))
        return rc;
    if (!formatting_) {
        if (ioctl(device_.fd(), FDFMTBEG) != 0)
            return resultFromErrno(errno, DiskOperation::Format);
        // Set only after FDFMTBEG succeeds, so close() never ends a session that did not begin.
        formatting_ = true;
    }
    format_descr track = {};
    track.head = request.head;
    track.track = request.cylinder;
    if (ioctl(device_.fd(), FDFMTTRK, &track) != 0)
        return resultFromErrno(errno, DiskOperation::Format);
    // Verify: the whole track must read back.
    runs_.assign(1, ByteRun{g.trackOffset(request.cylinder, request.head), 0, g.trackBytes()});
    // No buffer is passed: only whether the track can be read counts here, and its bytes are not
    // compared.
    return device_.readRuns(runs_, nullptr, DiskOperation::Format);
}

// FDPOLLDRVSTAT looks at the drive's disk-change line before it answers. The
// driver counts a change it has seen once it has dealt with it; one seen but
// not yet dealt with shows as the changed flag, and counts as one more.
std::optional<int> FloppyDrive::driverGeneration()
{
    const bool open = device_.isOpen();
    const int fd = open ? device_.fd() : ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    floppy_drive_struct state = {};
    const bool answered = ioctl(fd, FDPOLLDRVSTAT, &state) == 0;
    if (!open)
        ::close(fd);
    if (!answered)
        return std::nullopt;
    return state.generation + ((state.flags & FD_DISK_CHANGED) ? 1 : 0);
}

bool FloppyDrive::changeLineBroken()
{
    const bool open = device_.isOpen();
    const int fd = open ? device_.fd() : ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    floppy_drive_params params = {};
    const bool broken = ioctl(fd, FDGETDRVPRM, &params) == 0 && (params.flags & FD_BROKEN_DCL);
    if (!open)
        ::close(fd);
    return broken;
}

MediumChange FloppyDrive::queryMediumChange()
{
    const std::optional<int> now = driverGeneration();
    if (!now || changeLineBroken())
        return MediumChange::CannotTell;
    const bool changed = !lastGeneration_ || *lastGeneration_ != *now;
    lastGeneration_ = now;
    return changed ? MediumChange::Changed : MediumChange::NotChanged;
}

APIRET FloppyDrive::recalibrate()
{
    if (writerIoctl(FDRESET, reinterpret_cast<void*>(static_cast<long>(FD_RESET_ALWAYS))) != 0)
        return resultFromErrno(errno, DiskOperation::Read);
    return NO_ERROR;
}

std::string FloppyDrive::describe() const
{
    return "floppy " + path_;
}

}  // namespace dos::drives
