/*
 * Drives a floppy through the kernel driver's ioctls. Opening finds the drive's type, which
 * setParameters needs to build a format the driver accepts. Querying or setting parameters records
 * the geometry, and the first formatted track starts a format session that lasts until close().
 */
#include "platform/dos/drives/floppy_drive.h"

#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>

namespace dos::drives {

namespace {

constexpr ULONG FirstSectorBytes = 512;

}  // namespace

FloppyDrive::FloppyDrive(std::string devicePath) : BlockDeviceDrive(std::move(devicePath))
{
}

APIRET FloppyDrive::open()
{
    if (APIRET rc = device_.open(path_))
        return rc;
    floppy_drive_name name = {};
    // The length is bounded because the name may fill the array without a terminator. If the
    // driver can't tell the type, a 3.5-inch drive is assumed.
    kind_ = ioctl(device_.fd(), FDGETDRVTYP, name) == 0
                ? floppyDriveKindFromName(std::string_view(name, strnlen(name, sizeof name)))
                : FloppyDriveKind::ThreeHalf;
    // A geometry from an earlier open may belong to another disk.
    geometry_.reset();
    formatting_ = false;
    return NO_ERROR;
}

void FloppyDrive::close()
{
    // The format session is ended while the descriptor is still open, as the ioctl needs it.
    if (formatting_)
        ioctl(device_.fd(), FDFMTEND);
    formatting_ = false;
    device_.close();
}

APIRET FloppyDrive::queryParameters(BIOSPARAMETERBLOCK& bpb)
{
    floppy_struct floppy = {};
    if (ioctl(device_.fd(), FDGETPRM, &floppy) != 0) {
        // The driver finds a disk's format on its first read; until then it
        // knows none. One read of the first sector, and ask again.
        if (errno != ENODEV)
            return resultFromErrno(errno, DiskOperation::QueryParameters);
        runs_.assign(1, ByteRun{0, 0, FirstSectorBytes});
        // The result is ignored, since the second FDGETPRM decides whether a format was found.
        device_.readRuns(runs_, nullptr, DiskOperation::QueryParameters);
        if (ioctl(device_.fd(), FDGETPRM, &floppy) != 0)
            return resultFromErrno(errno, DiskOperation::QueryParameters);
    }
    if (floppy.sect == 0 || floppy.head == 0 || floppy.track == 0)
        return ERROR_SECTOR_NOT_FOUND;  // nothing found on the disk: unformatted
    bpb = parameterBlockFromFloppy(floppy);
    geometry_ = geometryOf(bpb);
    return NO_ERROR;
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

std::string FloppyDrive::describe() const
{
    return "floppy " + path_;
}

}  // namespace dos::drives
